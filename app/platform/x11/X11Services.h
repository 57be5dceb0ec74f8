// The X11/Linux backend of the system seam: a facade over the key grabs
// (KeyGrabs), the program starter and the Linux commands.
//
// Hotkeys are passive key grabs on the root window made over Qt's own X
// connection; presses come back through Qt's native event filter.  The
// shell's open starts programs directly (never through a shell command line)
// and hands everything else to the desktop's opener.
#pragma once

#include "app/platform/Services.h"

#include <QAbstractNativeEventFilter>
#include <QElapsedTimer>
#include <QObject>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QTimer;
struct xcb_connection_t;

namespace plivona {

class KeyGrabs;
class PortalShortcuts;
class ProgramStarter;

class X11Services : public QObject, public Services, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // Needs a QGuiApplication.  Under a platform other than xcb (offscreen,
    // Wayland) the object works but refuses every hotkey registration.
    explicit X11Services(QObject* parent = nullptr);
    ~X11Services() override;

    X11Services(const X11Services&) = delete;
    X11Services& operator=(const X11Services&) = delete;

    bool registerHotKey(int id, unsigned modifiers, int vk) override;
    std::vector<bool> registerHotKeys(const std::vector<HotKeyRequest>& requests) override;
    void unregisterHotKey(int id) override;
    std::string hotkeyRefusal() const override { return m_refusal; }
    // From now on every registration is refused for `reason`, on a session
    // whose key presses an X grab does not see (the grabs made before are
    // withdrawn); the other services go on as before.
    void refuseHotkeys(std::string reason);
    // From now on the hotkeys are the desktop portal's global shortcuts for
    // the application `appId` (a Wayland session); where the session offers
    // none, every registration is refused and the reason is told.  The
    // keyboard-layout switch and "show the desktop" then go to the
    // desktop's own services.
    void usePortal(const std::string& appId);

    void shellOpen(const std::string& target, const std::string& verb, int showCmd) override;

    void activateKeyboardLayout(int hkl, unsigned flags) override;
    void startScreenSaver() override;
    void enableShutdownPrivilege(const std::string& privilegeName) override;
    void exitWindows(unsigned flags) override;
    void mciSendString(const std::string& command) override;
    void showDesktop(const std::string& shellCommandFile) override;
    bool leaveShowDesktop() override;
    void prepareNormalShow(std::uintptr_t window) override;

    std::uint32_t systemVersion() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    // Whether hotkeys can be grabbed at all (an X display is at hand).
    bool hasDisplay() const { return m_conn != nullptr; }
    // The keycodes currently grabbed for `id` (for diagnostics and tests).
    std::vector<std::uint8_t> grabbedKeycodes(int id) const;
    // The X modifier states grabbed for `id`, lock variants included.
    std::vector<std::uint16_t> grabbedModifiers(int id) const;

protected:
    void showMessageBox(const std::string& text, const std::string& caption, BoxIcon icon,
                        BoxOwner owner) override;

private:
    void sendShowingDesktop(std::uint32_t atom, bool on);
    // Follows the tray host of `screen`, to tell when it goes or comes.
    void watchTrayHost(int screen);
    void followTrayOwner(std::uint32_t window);
    void startScreenSaverWhenKeysUp();
    bool anyKeyDown() const;

    xcb_connection_t* m_conn = nullptr;
    std::uint32_t m_root = 0;
    std::uint32_t m_traySelection = 0; // _NET_SYSTEM_TRAY_S<screen>
    std::uint32_t m_managerAtom = 0;
    std::uint32_t m_trayOwner = 0; // the tray host's window, 0 without one
    std::uint8_t m_xkbFirstEvent = 0;
    bool m_xkbPresent = false;
    std::unique_ptr<KeyGrabs> m_grabs;
    std::unique_ptr<PortalShortcuts> m_portal;
    bool m_wayland = false; // a Wayland session: some commands go to the desktop
    std::string m_refusal;
    ProgramStarter* m_starter;

    // The screen saver waits for the hotkey's keys to be released.
    static constexpr int kKeyPollMs = 15;
    static constexpr int kKeyWaitMs = 5000;
    QTimer* m_saverTimer = nullptr;
    QElapsedTimer m_saverWait;
};

} // namespace plivona
