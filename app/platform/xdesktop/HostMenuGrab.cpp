#include "app/platform/xdesktop/HostMenuGrab.h"

#include "app/platform/x11/XcbReply.h"

#include <QGuiApplication>
#include <QThread>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <chrono>

namespace plivona {
namespace {

// How long the host gets to open its menu after it asked for it (each of
// the StatusNotifier hosts of Xfce, MATE, LXQt and Plasma opens one; a busy
// machine delays it), and how long the menu gets to close after Escape.
constexpr std::chrono::milliseconds kMenuOpens{1500};
constexpr std::chrono::milliseconds kMenuCloses{400};
constexpr std::chrono::milliseconds kStep{10};

// Whether another client holds an active keyboard grab: a grab of our own
// is refused then.  A grab of our own that succeeds is let go at once.
bool KeyboardGrabbedElsewhere(const X11Display& display)
{
    const auto cookie = xcb_grab_keyboard(display.conn, 0, display.root, XCB_CURRENT_TIME,
                                          XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    const Reply<xcb_grab_keyboard_reply_t> reply(xcb_grab_keyboard_reply(display.conn, cookie, nullptr));
    if (!reply)
        return false;
    if (reply->status == XCB_GRAB_STATUS_SUCCESS) {
        xcb_ungrab_keyboard(display.conn, XCB_CURRENT_TIME);
        xcb_flush(display.conn);
        return false;
    }
    return reply->status == XCB_GRAB_STATUS_ALREADY_GRABBED || reply->status == XCB_GRAB_STATUS_FROZEN;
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
    if (!WaitFor(kMenuOpens, [&] { return KeyboardGrabbedElsewhere(display); }))
        return;
    const KeyCode escape = XKeysymToKeycode(xlib, XK_Escape);
    if (escape == 0)
        return;
    XTestFakeKeyEvent(xlib, escape, True, CurrentTime);
    XTestFakeKeyEvent(xlib, escape, False, CurrentTime);
    XFlush(xlib);
    WaitFor(kMenuCloses, [&] { return !KeyboardGrabbedElsewhere(display); });
}

} // namespace plivona
