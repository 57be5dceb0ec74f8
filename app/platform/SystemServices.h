// The system seam's backend for this machine and session.  The one place
// that chooses it: Win32 on Windows; on Linux the X11/Linux services, whose
// hotkeys the session decides (HotkeyBackend.h): X11 grabs on an X11 session,
// the desktop portal's global shortcuts on a Wayland one (refused where the
// session offers none), where starting programs, the opener, logind, the
// CD tray and the screen saver stay as they are.
#pragma once

#include "app/platform/HotkeyBackend.h"
#include "app/platform/Services.h"

#include <functional>
#include <memory>

class QWidget;

namespace plivona {

// The running session, as the environment describes it.
SessionFacts CurrentSession();

class SystemServices {
public:
    // Needs a QApplication.
    SystemServices();
    ~SystemServices();

    SystemServices(const SystemServices&) = delete;
    SystemServices& operator=(const SystemServices&) = delete;

    Services& services() { return *m_services; }
    HotkeyBackend hotkeyBackend() const { return m_backend; }

    // The program's main window (Form1).  On Windows the hotkeys and the
    // application's boxes belong to it; elsewhere nothing needs it.
    void setMainWindow(QWidget* window);
    // Makes one of the program's windows belong to the application window
    // that carries the taskbar entry (Windows); elsewhere nothing.
    void ownWindow(QWidget& window);

private:
    HotkeyBackend m_backend;
    std::unique_ptr<Services> m_services;
    std::function<void(QWidget*)> m_setMainWindow;
    std::function<void(QWidget&)> m_ownWindow;
};

} // namespace plivona
