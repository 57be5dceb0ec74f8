// The notification area of an X11 session: the tray host owns the selection
// _NET_SYSTEM_TRAY_S<screen>.  It is gone when the owner's window is
// destroyed; a new host announces itself with a MANAGER message to the root
// window, which Qt listens for on its connection.
#pragma once

#include "app/platform/x11/X11Display.h"

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <cstdint>
#include <functional>

namespace plivona {

class X11TrayWatch : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // `changed` gets false when the tray host goes and true when one comes,
    // posted to the event loop.  Without an X connection it watches nothing.
    X11TrayWatch(const X11Display& display, std::function<void(bool)> changed);
    ~X11TrayWatch() override;

    X11TrayWatch(const X11TrayWatch&) = delete;
    X11TrayWatch& operator=(const X11TrayWatch&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void followOwner(std::uint32_t window);
    void tell(bool available);

    X11Display m_display;
    std::function<void(bool)> m_changed;
    std::uint32_t m_selection = 0; // _NET_SYSTEM_TRAY_S<screen>
    std::uint32_t m_managerAtom = 0;
    std::uint32_t m_owner = 0; // the tray host's window, 0 without one
};

} // namespace plivona
