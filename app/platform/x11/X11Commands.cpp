#include "app/platform/x11/X11Commands.h"

#include "app/platform/linux/DesktopSaver.h"
#include "app/platform/x11/X11Windows.h"
#include "app/platform/x11/XcbReply.h"

#include <QTimer>

#include <xcb/xcb.h>
// xkb.h names a field "explicit", a C++ keyword.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include <algorithm>
#include <iterator>

namespace plivona {

X11Commands::X11Commands(const X11Display& display) : m_display(display) {}

// The keyboard layouts are XKB's groups: lock the group before the current
// one, or after it, wrapping round.
void X11Commands::switchLayout(bool previous)
{
    xcb_connection_t* conn = m_display.conn;
    if (!conn || !m_display.xkbPresent)
        return;
    const auto stateCookie = xcb_xkb_get_state(conn, XCB_XKB_ID_USE_CORE_KBD);
    const auto controlsCookie = xcb_xkb_get_controls(conn, XCB_XKB_ID_USE_CORE_KBD);
    Reply<xcb_xkb_get_state_reply_t> state{xcb_xkb_get_state_reply(conn, stateCookie, nullptr)};
    Reply<xcb_xkb_get_controls_reply_t> controls{
        xcb_xkb_get_controls_reply(conn, controlsCookie, nullptr)};
    if (!state || !controls || controls->numGroups == 0)
        return;
    const int groups = controls->numGroups;
    const int step = previous ? groups - 1 : 1;
    const auto next = static_cast<std::uint8_t>((state->group + step) % groups);
    xcb_xkb_latch_lock_state(conn, XCB_XKB_ID_USE_CORE_KBD, 0, 0, 1, next, 0, 0, 0);
    xcb_flush(conn);
}

// The screen saver ends at the first input, and the release of the hotkey's
// own keys is input: wait until every key is up (looking every few
// milliseconds, never blocking the loop, at most kKeyWaitMs), then start the
// desktop's own saver, and where the desktop has none, the X server's.
void X11Commands::startScreenSaver()
{
    if (!m_display.conn)
        return;
    if (!m_saverTimer) {
        m_saverTimer = new QTimer(this);
        m_saverTimer->setInterval(kKeyPollMs);
        connect(m_saverTimer, &QTimer::timeout, this, &X11Commands::startScreenSaverWhenKeysUp);
    }
    if (m_saverTimer->isActive())
        return; // a press already waits for its keys
    m_saverWait.start();
    m_saverTimer->start();
    startScreenSaverWhenKeysUp();
}

void X11Commands::startScreenSaverWhenKeysUp()
{
    if (anyKeyDown() && m_saverWait.elapsed() < kKeyWaitMs)
        return;
    m_saverTimer->stop();
    StartDesktopSaver(this, [this](bool started) {
        if (started || !m_display.conn)
            return;
        xcb_force_screen_saver(m_display.conn, XCB_SCREEN_SAVER_ACTIVE);
        xcb_flush(m_display.conn);
    });
}

bool X11Commands::anyKeyDown() const
{
    xcb_connection_t* conn = m_display.conn;
    Reply<xcb_query_keymap_reply_t> keymap{
        xcb_query_keymap_reply(conn, xcb_query_keymap(conn), nullptr)};
    if (!keymap)
        return false;
    return std::any_of(std::begin(keymap->keys), std::end(keymap->keys),
                       [](std::uint8_t bits) { return bits != 0; });
}

// The window manager's "show the desktop" (EWMH _NET_SHOWING_DESKTOP); a
// press while the desktop shows brings the windows back, as the Windows
// shell's own command does.
void X11Commands::showDesktop()
{
    xcb_connection_t* conn = m_display.conn;
    if (!conn)
        return;
    static constexpr char kName[] = "_NET_SHOWING_DESKTOP";
    Reply<xcb_intern_atom_reply_t> atom{xcb_intern_atom_reply(
        conn, xcb_intern_atom(conn, 0, sizeof kName - 1, kName), nullptr)};
    if (!atom)
        return;
    SendShowingDesktop(m_display, atom->atom, !ShowingDesktop(m_display, atom->atom));
}

} // namespace plivona
