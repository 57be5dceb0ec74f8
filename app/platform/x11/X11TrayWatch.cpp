/*
 * Follows which window owns the tray selection and reports when that window is destroyed or
 * another one announces itself. The constructor looks up the present owner, then events from Qt's
 * connection keep m_owner current. Changes reach the callback through the event loop, never from
 * inside the event filter.
 */
#include "app/platform/x11/X11TrayWatch.h"

#include "app/platform/x11/XcbReply.h"

#include <QCoreApplication>

#include <string>

#include <xcb/xcb.h>

namespace plivona {

X11TrayWatch::X11TrayWatch(const X11Display& display, std::function<void(bool)> changed)
    : m_display(display), m_changed(std::move(changed))
{
    xcb_connection_t* conn = m_display.conn;
    if (!conn)
        return;
    // Waits for the server's answer; a failed request gives 0, which the code below reads as "no
    // atom".
    const auto intern = [conn](const std::string& name) -> std::uint32_t {
        Reply<xcb_intern_atom_reply_t> atom{xcb_intern_atom_reply(
            conn, xcb_intern_atom(conn, 0, static_cast<std::uint16_t>(name.size()), name.data()),
            nullptr)};
        return atom ? atom->atom : 0;
    };
    m_selection = intern("_NET_SYSTEM_TRAY_S" + std::to_string(m_display.screen));
    m_managerAtom = intern("MANAGER");
    if (!m_selection)
        return;
    Reply<xcb_get_selection_owner_reply_t> owner{
        xcb_get_selection_owner_reply(conn, xcb_get_selection_owner(conn, m_selection), nullptr)};
    // The owner found at the start is followed without a call to `changed`, so only later changes
    // are reported. With no owner the reply holds 0, and a MANAGER message brings the first one.
    if (owner)
        followOwner(owner->owner);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11TrayWatch::~X11TrayWatch()
{
    if (auto* app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
}

void X11TrayWatch::followOwner(std::uint32_t window)
{
    m_owner = window;
    if (!window)
        return;
    // The same mask Qt's own tray tracker asks for on this connection.
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    // Setting the mask replaces what this connection had selected on the window, it does not add
    // to it; a narrower mask here would take events away from Qt.
    xcb_change_window_attributes(m_display.conn, window, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(m_display.conn);
}

void X11TrayWatch::tell(bool available)
{
    // Queued on this object, so a notice still waiting when the watch is destroyed is dropped with
    // it.
    QMetaObject::invokeMethod(
        this, [this, available] { if (m_changed) m_changed(available); }, Qt::QueuedConnection);
}

bool X11TrayWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t" || !m_selection)
        return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    const auto type = event->response_type & 0x7f;
    if (type == XCB_DESTROY_NOTIFY && m_owner) {
        auto* destroyed = reinterpret_cast<xcb_destroy_notify_event_t*>(event);
        if (destroyed->window == m_owner) {
            // Cleared so that a later announcement counts as a change, even if the new host's
            // window gets the same id.
            m_owner = 0;
            tell(false);
        }
    } else if (type == XCB_CLIENT_MESSAGE) {
        auto* notice = reinterpret_cast<xcb_client_message_event_t*>(event);
        // In a MANAGER message data32[1] is the selection taken and data32[2] its new owner. Other
        // selections are announced the same way, hence the check; a repeat from the window already
        // followed is ignored.
        if (notice->type == m_managerAtom && notice->format == 32 &&
            notice->data.data32[1] == m_selection && notice->data.data32[2] != m_owner) {
            followOwner(notice->data.data32[2]);
            tell(true);
        }
    }
    // Events are only watched, so Qt's own handling still gets each one.
    return false;
}

} // namespace plivona
