// The X11/Linux backend of the system seam.
//
// Hotkeys are passive key grabs on the root window made over Qt's own X
// connection; presses come back through Qt's native event filter.  The
// shell's open starts programs directly (never through a shell command line)
// and hands everything else to the desktop's opener.
#pragma once

#include "app/Services.h"

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <cstdint>
#include <sys/types.h>
#include <vector>

struct xcb_connection_t;
class QTimer;

namespace plivona {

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
    void unregisterHotKey(int id) override;

    void shellOpen(const std::string& target, const std::string& verb, int showCmd) override;

    void activateKeyboardLayout(int hkl, unsigned flags) override;
    void startScreenSaver() override;
    void enableShutdownPrivilege(const std::string& privilegeName) override;
    void exitWindows(unsigned flags) override;
    void mciSendString(const std::string& command) override;
    void showDesktop(const std::string& shellCommandFile) override;
    bool leaveShowDesktop() override;

    std::uint32_t systemVersion() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    // Whether hotkeys can be grabbed at all (an X display is at hand).
    bool hasDisplay() const { return m_conn != nullptr; }
    // The keycodes currently grabbed for `id` (for diagnostics and tests).
    std::vector<std::uint8_t> grabbedKeycodes(int id) const;

protected:
    void showMessageBox(const std::string& text, const std::string& caption, BoxIcon icon,
                        BoxOwner owner) override;

private:
    struct Grab {
        std::uint8_t keycode;
        std::uint16_t modifiers; // X modifier state, lock bits included
        bool operator==(const Grab&) const = default;
    };
    struct HotKey {
        int id;
        unsigned modifiers; // 1/2/4 mask as registered
        int vk;
        std::uint16_t xModifiers; // the X modifiers without lock bits
        std::vector<std::uint8_t> keycodes;
        std::vector<Grab> grabs; // what this connection holds for it
    };
    struct KeyboardMap {
        std::uint8_t minKeycode = 0;
        std::uint8_t perKeycode = 0;
        std::vector<std::uint32_t> keysyms;
        std::uint16_t altMask = 0;
        std::uint16_t numLockMask = 0;
        std::uint16_t scrollLockMask = 0;
    };

    void readKeyboardMap();
    std::vector<std::uint8_t> keycodesFor(int vk) const;
    std::vector<std::uint16_t> lockVariants() const;
    std::uint16_t lockBits() const;
    // Grabs every variant of every keycode; all or nothing.
    bool grabAll(const std::vector<std::uint8_t>& keycodes, std::uint16_t xModifiers,
                 std::vector<Grab>& taken);
    void ungrab(const std::vector<Grab>& grabs);
    void keyboardChanged();
    void spawnDetached(const std::string& path);
    void reapChildren();

    xcb_connection_t* m_conn = nullptr;
    std::uint32_t m_root = 0;
    std::uint8_t m_xkbFirstEvent = 0;
    bool m_xkbPresent = false;
    KeyboardMap m_map;
    std::vector<HotKey> m_hotkeys;

    // Programs started by the shell's open, reaped when they end.
    std::vector<pid_t> m_children;
    QTimer* m_reapTimer = nullptr;
};

} // namespace plivona
