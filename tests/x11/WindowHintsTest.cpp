// A hidden window is shown again as a normal window: the X11 backend rewrites
// the initial state that minimising left in its WM_HINTS, and nothing else.
#include "app/platform/x11/X11Services.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "XClient.h"

#include <X11/Xutil.h>

namespace plivona {
namespace {

using test::XClient;

// Waits until the server has done every request sent on Qt's connection.
void SyncQtConnection()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_NE(x11, nullptr);
    xcb_connection_t* conn = x11->connection();
    std::free(xcb_get_input_focus_reply(conn, xcb_get_input_focus(conn), nullptr));
}

// The hints as the window manager reads them: flags, input and initial state,
// or flags -1 when the window has none.
struct Hints {
    long flags = -1;
    bool input = false;
    int initialState = 0;
};

Hints ReadHints(const XClient& x, Window window)
{
    Hints hints;
    if (XWMHints* h = XGetWMHints(x.display, window)) {
        hints.flags = h->flags;
        hints.input = h->input;
        hints.initialState = h->initial_state;
        XFree(h);
    }
    return hints;
}

TEST(WindowHintsTest, HiddenWindowIsShownNormalWhateverStateItWasLastMinimisedWith)
{
    XClient x;
    ASSERT_NE(x.display, nullptr);
    X11Services services;
    ASSERT_TRUE(services.hasDisplay());

    const struct {
        std::string what;
        bool hasHints;
        long flags;
        int state;
        Hints expected;
    } cases[] = {
        {"left minimised", true, InputHint | StateHint, IconicState, {InputHint | StateHint, true, NormalState}},
        {"already normal", true, InputHint | StateHint, NormalState, {InputHint | StateHint, true, NormalState}},
        // No state named: the window manager maps it normal anyway.
        {"no initial state", true, InputHint, IconicState, {InputHint, true, 0}},
        {"no hints at all", false, 0, 0, {}},
    };
    for (const auto& c : cases) {
        const Window window = XCreateSimpleWindow(x.display, x.root, 0, 0, 50, 50, 0, 0, 0);
        if (c.hasHints) {
            XWMHints hints{};
            hints.flags = c.flags;
            hints.input = True;
            hints.initial_state = c.state;
            XSetWMHints(x.display, window, &hints);
        }
        XSync(x.display, False);

        services.prepareNormalShow(static_cast<std::uintptr_t>(window));
        SyncQtConnection();
        const Hints after = ReadHints(x, window);
        EXPECT_EQ(after.flags, c.expected.flags) << c.what;
        EXPECT_EQ(after.input, c.expected.input) << c.what;
        if (c.expected.flags & StateHint) {
            EXPECT_EQ(after.initialState, c.expected.initialState) << c.what;
        }
        XDestroyWindow(x.display, window);
        XSync(x.display, False);
        // A window that is gone by then is left alone.
        services.prepareNormalShow(static_cast<std::uintptr_t>(window));
        SyncQtConnection();
    }
}

} // namespace
} // namespace plivona
