#include "app/platform/x11/X11Windows.h"

#include "app/platform/x11/XcbReply.h"

#include <xcb/xcb.h>

#include <algorithm>

namespace plivona {

void SendShowingDesktop(const X11Display& display, std::uint32_t atom, bool on)
{
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = display.root;
    event.type = atom;
    event.data.data32[0] = on ? 1 : 0;
    xcb_send_event(display.conn, 0, display.root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(display.conn);
}

bool ShowingDesktop(const X11Display& display, std::uint32_t atom)
{
    xcb_connection_t* conn = display.conn;
    Reply<xcb_get_property_reply_t> state{xcb_get_property_reply(
        conn, xcb_get_property(conn, 0, display.root, atom, XCB_ATOM_CARDINAL, 0, 1), nullptr)};
    return state && xcb_get_property_value_length(state.get()) >= 4
           && *static_cast<const std::uint32_t*>(xcb_get_property_value(state.get())) != 0;
}

// The window manager keeps the windows it took off the screen for "show the
// desktop" unmapped until the mode ends: end it, when it is on, before the
// editor comes back.
bool X11Windows::leaveShowDesktop()
{
    xcb_connection_t* conn = m_display.conn;
    if (!conn)
        return false;
    static constexpr char kName[] = "_NET_SHOWING_DESKTOP";
    Reply<xcb_intern_atom_reply_t> atom{xcb_intern_atom_reply(
        conn, xcb_intern_atom(conn, 1, sizeof kName - 1, kName), nullptr)};
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return false; // no window manager has ever offered the mode
    if (!ShowingDesktop(m_display, atom->atom))
        return false;
    SendShowingDesktop(m_display, atom->atom, false);
    return true;
}

// A window manager maps a window in the initial state its WM_HINTS name.  Qt
// names the iconic state when it minimises a window and the normal one only
// when it restores it itself, so after the window manager restored it (the
// taskbar, Alt+Tab) the next map would minimise it again.  The hint is
// rewritten here on the same connection, ahead of the map.
void X11Windows::prepareNormalShow(std::uintptr_t window)
{
    xcb_connection_t* conn = m_display.conn;
    if (!conn || !window)
        return;
    // WM_HINTS: flags, input, initial_state, then six more fields.
    constexpr std::uint32_t kFieldCount = 9;
    constexpr std::uint32_t kStateHint = 1u << 1;
    constexpr std::uint32_t kNormalState = 1;
    const auto id = static_cast<xcb_window_t>(window);
    Reply<xcb_get_property_reply_t> reply{xcb_get_property_reply(
        conn, xcb_get_property(conn, 0, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, kFieldCount),
        nullptr)};
    if (!reply || reply->format != 32)
        return;
    const auto count = std::min<std::uint32_t>(
        kFieldCount, static_cast<std::uint32_t>(xcb_get_property_value_length(reply.get())) / 4);
    if (count < 3)
        return;
    std::uint32_t hints[kFieldCount] = {};
    std::copy_n(static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get())), count, hints);
    if (!(hints[0] & kStateHint) || hints[2] == kNormalState)
        return;
    hints[2] = kNormalState;
    xcb_change_property(conn, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32,
                        count, hints);
    xcb_flush(conn);
}

} // namespace plivona
