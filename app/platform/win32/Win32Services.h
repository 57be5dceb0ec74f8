// The Win32 backend of the system seam: hotkeys registered for the main
// window (Form1) with RegisterHotKey, their WM_HOTKEY notices taken in Qt's
// native event filter, the shell's open, the standard commands' system calls
// and the system's own message boxes, all with UTF-16 text.
#pragma once

#include "app/platform/Services.h"
#include "app/platform/win32/Hotkeys.h"

#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <cstdint>
#include <memory>
#include <string>

namespace plivona {

class Win32Services : public Services, public QAbstractNativeEventFilter {
public:
    // Needs a QCoreApplication; installs itself as its native event filter.
    Win32Services();
    ~Win32Services() override;

    Win32Services(const Win32Services&) = delete;
    Win32Services& operator=(const Win32Services&) = delete;

    // The window that owns the hotkeys and the boxes of the application: the
    // main window.  Without one, hotkeys belong to the thread.
    void setMainWindow(QWidget* window);

    // Makes `window` one of the application's windows: owned by the
    // application window, which alone has a taskbar entry, captioned
    // "Plivona" (the window's own caption stays in its title bar).  Call it
    // before the window is first shown or its native window is made.
    void ownWindow(QWidget& window);
    void showTaskbarEntry(bool shown) override;
    // The application window, once ownWindow has made it.
    HWND applicationWindow() const;

    bool registerHotKey(int id, unsigned modifiers, int vk) override;
    void unregisterHotKey(int id) override;
    // The system's error of the last refused registration (1409: the
    // combination is held).
    unsigned long lastHotkeyError() const { return m_hotkeys.lastError(); }

    void shellOpen(const std::string& target, const std::string& verb, int showCmd) override;

    void activateKeyboardLayout(int hkl, unsigned flags) override;
    void startScreenSaver() override;
    void enableShutdownPrivilege(const std::string& privilegeName) override;
    void exitWindows(unsigned flags) override;
    void mciSendString(const std::string& command) override;
    void showDesktop(const std::string& shellCommandFile) override;
    // The shell's "show the desktop" leaves no mode that keeps a shown
    // window off the screen.
    bool leaveShowDesktop() override { return false; }
    // A window shown again comes up as it is asked to.
    void prepareNormalShow(std::uintptr_t) override {}

    std::uint32_t systemVersion() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

protected:
    void showMessageBox(const std::string& text, const std::string& caption, BoxIcon icon,
                        BoxOwner owner) override;

private:
    HWND mainWindow() const;

    QPointer<QWidget> m_window;
    std::unique_ptr<QWindow> m_application;
    HWND m_applicationWindow = nullptr;
    win32::Hotkeys m_hotkeys;
};

} // namespace plivona
