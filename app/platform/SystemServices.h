// The system seam's backend for this machine and session.  The one place
// that chooses it: Win32 on Windows; on Linux the services all of Linux
// shares (linux/LinuxServices.h) with the session's own parts, chosen by
// session and desktop (HotkeyBackend.h):
// - an X11 session: X11 key grabs, XKB and the window manager's commands
//   (x11/X11Services.h);
// - a Wayland session: the desktop portal's global shortcuts (refused where
//   the session offers none), the commands of KDE Plasma (kde/), GNOME
//   (gnome/) or another desktop (wayland/), and X11 window hints where Qt
//   draws on XWayland.
// On Linux one copy of the program per user binds hotkeys
// (linux/UserCopy.h); a second copy refuses every registration and says why.
#pragma once

#include "app/platform/HotkeyBackend.h"
#include "app/platform/Services.h"

#include <functional>
#include <memory>

class QWidget;

namespace plivona {

class UserCopy;

// The running session, as the environment describes it.
SessionFacts CurrentSession();

class SystemServices {
public:
    // Needs a QApplication.
    SystemServices();
    // For the session `facts` describe.
    explicit SystemServices(const SessionFacts& facts);
    ~SystemServices();

    SystemServices(const SystemServices&) = delete;
    SystemServices& operator=(const SystemServices&) = delete;

    Services& services() { return *m_services; }
    HotkeyBackend hotkeyBackend() const { return m_backend; }
    // Whether this is the copy of the program that binds this user's
    // hotkeys (on Windows the system alone decides: always).
    bool firstCopy() const;

    // The program's main window (Form1).  On Windows the hotkeys and the
    // application's boxes belong to it; elsewhere nothing needs it.
    void setMainWindow(QWidget* window);
    // Makes one of the program's windows belong to the application window
    // that carries the taskbar entry (Windows); elsewhere nothing.
    void ownWindow(QWidget& window);

private:
    HotkeyBackend m_backend;
#ifndef _WIN32
    // Declared before the services: the copy's name and lock outlive them.
    // (On Windows the system alone keeps one copy's hotkeys.)
    std::unique_ptr<UserCopy> m_copy;
#endif
    std::unique_ptr<Services> m_services;
    std::function<void(QWidget*)> m_setMainWindow;
    std::function<void(QWidget&)> m_ownWindow;
};

} // namespace plivona
