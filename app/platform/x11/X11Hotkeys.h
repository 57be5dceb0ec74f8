// The hotkeys of an X11 session: passive key grabs on the root window over
// Qt's own X connection (KeyGrabs); presses come back through Qt's native
// event filter.  Without an X connection every registration is refused.
#pragma once

#include "app/platform/linux/SessionHotkeys.h"
#include "app/platform/x11/X11Display.h"

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace plivona {

class KeyGrabs;

class X11Hotkeys : public QObject, public SessionHotkeys, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // `pressed` gets the id of every press of a grabbed combination, posted
    // to the event loop like the system's own notice.
    X11Hotkeys(const X11Display& display, std::function<void(int)> pressed);
    ~X11Hotkeys() override;

    X11Hotkeys(const X11Hotkeys&) = delete;
    X11Hotkeys& operator=(const X11Hotkeys&) = delete;

    bool add(int id, unsigned modifiers, int vk) override;
    std::vector<bool> addAll(const std::vector<Services::HotKeyRequest>& requests) override;
    void remove(int id) override;
    // Names the layout switch when it cost the last pass a combination.
    std::string passReason() const override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    std::vector<std::uint8_t> grabbedKeycodes(int id) const;
    std::vector<std::uint16_t> grabbedModifiers(int id) const;

private:
    X11Display m_display;
    std::function<void(int)> m_pressed;
    std::unique_ptr<KeyGrabs> m_grabs;
    bool m_passRefusedForSwitch = false;
    // The last press let go on to the focused window (keycode, time).
    std::optional<std::pair<std::uint8_t, std::uint32_t>> m_replayed;
};

} // namespace plivona
