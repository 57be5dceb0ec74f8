#include "app/platform/win32/Win32Services.h"

#include "app/platform/win32/Commands.h"
#include "app/platform/win32/WideText.h"

#include <QCoreApplication>

#include <functional>
#include <utility>

namespace plivona {

namespace {

// The application window takes the system's minimise and restore commands in
// its own nativeEvent: Qt hands a WM_SYSCOMMAND that the system sends (the
// taskbar's button; under Wine the window manager's iconify) to the window
// alone, never to the application's native event filters.
class ApplicationWindow : public QWindow {
public:
    explicit ApplicationWindow(std::function<bool(WPARAM)> onCommand)
        : m_onCommand(std::move(onCommand))
    {
    }

protected:
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override
    {
        if (eventType != "windows_generic_MSG" || !message)
            return false;
        const MSG& msg = *static_cast<const MSG*>(message);
        if (msg.message != WM_SYSCOMMAND || !m_onCommand(msg.wParam))
            return false;
        if (result)
            *result = 0;
        return true;
    }

private:
    std::function<bool(WPARAM)> m_onCommand;
};

} // namespace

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

void Win32Services::ownWindow(QWidget& window)
{
    if (!m_application) {
        // The application window: of no size, in the middle of the screen,
        // with a caption and a minimise box, so that the taskbar shows it as
        // the program and can minimise it.  It is shown and hidden here
        // directly, Qt leaves its size alone.
        m_application = std::make_unique<ApplicationWindow>([this](WPARAM command) {
            // Minimised from the taskbar (or by the window manager under
            // Wine), the program goes to the tray instead; restored, it
            // comes back.
            command &= 0xFFF0;
            if (command != SC_MINIMIZE && command != SC_RESTORE)
                return false;
            deliverRequest(command == SC_MINIMIZE ? ApplicationRequest::Minimize
                                                  : ApplicationRequest::Restore);
            return true;
        });
        m_application->setFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                                Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint);
        m_application->setTitle(QStringLiteral("Plivona"));
        m_application->setIcon(window.windowIcon());
        m_application->create();
        // Kept apart: the native event filter sees the messages of its
        // making, before winId() could answer.
        m_applicationWindow = reinterpret_cast<HWND>(m_application->winId());
        SetWindowPos(m_applicationWindow, nullptr, GetSystemMetrics(SM_CXSCREEN) / 2,
                     GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // An owned window is a dialog of its owner in Qt's terms.  Qt also probes
    // the graphics adapter through Direct3D when it makes the first window of
    // its plain Window type (to place windows on multi-adapter machines);
    // under Wine that starts a whole 3D renderer for nothing.
    if (window.windowType() == Qt::Window)
        window.setWindowFlags((window.windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
    window.winId();
    window.windowHandle()->setTransientParent(m_application.get());
}

HWND Win32Services::applicationWindow() const
{
    return m_applicationWindow;
}

void Win32Services::showTaskbarEntry(bool shown)
{
    if (const HWND application = applicationWindow())
        ShowWindow(application, shown ? SW_SHOWNA : SW_HIDE);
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

bool Win32Services::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result)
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
    if (result)
        *result = 0;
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
