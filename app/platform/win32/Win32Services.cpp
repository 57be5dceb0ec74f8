#include "app/platform/win32/Win32Services.h"

#include "app/platform/win32/Commands.h"
#include "app/platform/win32/WideText.h"

#include <QCoreApplication>

namespace plivona {

Win32Services::Win32Services()
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

Win32Services::~Win32Services()
{
    if (auto* app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
}

void Win32Services::setMainWindow(QWidget* window)
{
    m_window = window;
}

HWND Win32Services::mainWindow() const
{
    // winId() makes the native window when there is none yet; it stays while
    // the window is hidden in the tray.
    return m_window ? reinterpret_cast<HWND>(m_window->winId()) : nullptr;
}

bool Win32Services::registerHotKey(int id, unsigned modifiers, int vk)
{
    m_hotkeys.setWindow(mainWindow());
    return m_hotkeys.add(id, modifiers, vk);
}

void Win32Services::unregisterHotKey(int id)
{
    m_hotkeys.setWindow(mainWindow());
    m_hotkeys.remove(id);
}

bool Win32Services::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "windows_generic_MSG" || !message)
        return false;
    const MSG& msg = *static_cast<const MSG*>(message);
    if (msg.message != WM_HOTKEY)
        return false;
    const auto id = win32::HotkeyNoticeId(msg, m_hotkeys.window());
    if (!id)
        return false;
    deliverHotkey(*id);
    // Taken here, so that the window procedure's own filter pass does not
    // deliver the same notice a second time; the window has nothing to do
    // with it anyway.
    return true;
}

void Win32Services::shellOpen(const std::string& target, const std::string& verb, int showCmd)
{
    win32::ShellOpen(mainWindow(), target, verb, showCmd);
}

void Win32Services::activateKeyboardLayout(int hkl, unsigned flags)
{
    win32::ActivateLayout(hkl, flags);
}

void Win32Services::startScreenSaver()
{
    win32::StartScreenSaver(mainWindow());
}

void Win32Services::enableShutdownPrivilege(const std::string& privilegeName)
{
    win32::EnablePrivilege(privilegeName);
}

void Win32Services::exitWindows(unsigned flags)
{
    win32::RequestShutdown(flags);
}

void Win32Services::mciSendString(const std::string& command)
{
    win32::SendMci(mainWindow(), command);
}

void Win32Services::showDesktop(const std::string& shellCommandFile)
{
    win32::ShellOpen(mainWindow(), shellCommandFile, "open", kShowHide);
}

std::uint32_t Win32Services::systemVersion()
{
    return win32::SystemVersion();
}

void Win32Services::showMessageBox(const std::string& text, const std::string& caption,
                                   BoxIcon icon, BoxOwner owner)
{
    // A free box has no owner; the application's box disables the program's
    // other windows while it is up.
    UINT flags = MB_OK | static_cast<UINT>(icon);
    if (owner == BoxOwner::Application)
        flags |= MB_TASKMODAL;
    MessageBoxW(nullptr, win32::Widen(text).c_str(), win32::Widen(caption).c_str(), flags);
}

} // namespace plivona
