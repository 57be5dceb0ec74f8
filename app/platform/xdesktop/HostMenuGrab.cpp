#include "app/platform/xdesktop/HostMenuGrab.h"

#include "app/platform/x11/XcbReply.h"

#include <QGuiApplication>
#include <QThread>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace plivona {
namespace {

// How long the host gets to open its menu after it asked for it (each of
// the StatusNotifier hosts of Xfce, MATE, LXQt and Plasma opens one; a busy
// machine delays it), how long the menu gets to take the keyboard once it is
// on the screen, and how long to close after Escape.
constexpr std::chrono::milliseconds kMenuOpens{1500};
constexpr std::chrono::milliseconds kMenuGrabs{50};
constexpr std::chrono::milliseconds kMenuCloses{400};
constexpr std::chrono::milliseconds kStep{10};
constexpr int kEscapes = 3;

xcb_atom_t Atom(xcb_connection_t* conn, const char* name)
{
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        conn, xcb_intern_atom(conn, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// The popup menus on the screen: override-redirect top-level windows of the
// menu types, mapped.  Looked at without grabbing anything, since a grab of
// ours at the moment the host takes its own would leave the host's menu open
// without one.
std::vector<xcb_window_t> OpenMenus(const X11Display& display, xcb_atom_t type,
                                    const std::vector<xcb_atom_t>& menuTypes)
{
    std::vector<xcb_window_t> menus;
    const Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(display.conn, xcb_query_tree(display.conn, display.root), nullptr));
    if (!tree)
        return menus;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    for (int i = 0; i < count; ++i) {
        const Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
            display.conn, xcb_get_window_attributes(display.conn, children[i]), nullptr));
        if (!attributes || !attributes->override_redirect || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
            continue;
        const Reply<xcb_get_property_reply_t> types(xcb_get_property_reply(
            display.conn, xcb_get_property(display.conn, 0, children[i], type, XCB_ATOM_ATOM, 0, 8), nullptr));
        if (!types)
            continue;
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(types.get()));
        const int atomCount = xcb_get_property_value_length(types.get()) / 4;
        for (int a = 0; a < atomCount; ++a)
            for (xcb_atom_t menuType : menuTypes)
                if (atoms[a] == menuType)
                    menus.push_back(children[i]);
    }
    return menus;
}

template <class Condition>
bool WaitFor(std::chrono::milliseconds limit, Condition condition)
{
    for (auto waited = std::chrono::milliseconds{0}; waited < limit; waited += kStep) {
        if (condition())
            return true;
        QThread::msleep(static_cast<unsigned long>(kStep.count()));
    }
    return condition();
}

} // namespace

void CloseGrabbingMenu(const X11Display& display)
{
    if (!display.conn)
        return;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* xlib = x11 ? x11->display() : nullptr;
    int event = 0, error = 0, major = 0, minor = 0;
    if (!xlib || !XTestQueryExtension(xlib, &event, &error, &major, &minor))
        return;
    const KeyCode escape = XKeysymToKeycode(xlib, XK_Escape);
    if (escape == 0)
        return;
    const xcb_atom_t type = Atom(display.conn, "_NET_WM_WINDOW_TYPE");
    const std::vector<xcb_atom_t> menuTypes = {Atom(display.conn, "_NET_WM_WINDOW_TYPE_POPUP_MENU"),
                                               Atom(display.conn, "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU")};
    const auto menuOpen = [&] { return !OpenMenus(display, type, menuTypes).empty(); };
    if (!WaitFor(kMenuOpens, menuOpen))
        return;
    // The menu takes the keyboard as it comes; Escape then goes to it alone.
    for (int attempt = 0; attempt < kEscapes; ++attempt) {
        QThread::msleep(static_cast<unsigned long>(kMenuGrabs.count()));
        XTestFakeKeyEvent(xlib, escape, True, CurrentTime);
        XTestFakeKeyEvent(xlib, escape, False, CurrentTime);
        XFlush(xlib);
        if (WaitFor(kMenuCloses, [&] { return !menuOpen(); }))
            return;
    }
}

} // namespace plivona
