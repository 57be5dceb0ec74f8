#include "app/platform/x11/X11Display.h"

#include <QGuiApplication>

#include <cstdlib>

#include <xcb/xcb.h>
// xkb.h names a field "explicit", a C++ keyword.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#include <X11/Xlib.h>

namespace plivona {

X11Display X11Display::OfQt()
{
    X11Display display;
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return display;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return display;
    Display* xlib = x11->display();
    xcb_connection_t* conn = x11->connection();
    if (!xlib || !conn || xcb_connection_has_error(conn))
        return display;
    display.conn = conn;
    display.root = static_cast<std::uint32_t>(XDefaultRootWindow(xlib));
    display.screen = XDefaultScreen(xlib);
    // Qt has already set up XKB on its connection and asked for its map and
    // new-keyboard notices; only its event base is needed here.
    if (const xcb_query_extension_reply_t* xkb = xcb_get_extension_data(conn, &xcb_xkb_id)) {
        display.xkbPresent = xkb->present;
        display.xkbFirstEvent = xkb->first_event;
    }
    static constexpr char kXWayland[] = "XWAYLAND";
    const xcb_query_extension_cookie_t cookie =
        xcb_query_extension(conn, sizeof kXWayland - 1, kXWayland);
    if (xcb_query_extension_reply_t* reply = xcb_query_extension_reply(conn, cookie, nullptr)) {
        display.xwayland = reply->present;
        std::free(reply);
    }
    return display;
}

} // namespace plivona
