#include "app/platform/HotkeyBackend.h"

#include <gtest/gtest.h>

using namespace plivona;

// The session, not the platform plugin Qt draws with, decides: a Wayland
// session takes the portal even where an X display (XWayland) is at hand.
TEST(HotkeyBackendChoice, FollowsTheSession)
{
    struct Case {
        const char* what;
        SessionFacts session;
        HotkeyBackend expected;
    };
    const Case cases[] = {
        {"X11 session", {false, "", "x11", ""}, HotkeyBackend::X11},
        {"no session type (Xvfb, ssh -X)", {false, "", "", ""}, HotkeyBackend::X11},
        {"tty session type", {false, "", "tty", ""}, HotkeyBackend::X11},
        {"Wayland session", {false, "wayland-0", "wayland", ""}, HotkeyBackend::Portal},
        {"Wayland display without a session type", {false, "wayland-0", "", ""}, HotkeyBackend::Portal},
        {"Wayland display in a session called x11", {false, "wayland-1", "x11", ""},
         HotkeyBackend::Portal},
        {"Wayland session type without a display name", {false, "", "wayland", ""},
         HotkeyBackend::Portal},
        {"another session type", {false, "", "mir", ""}, HotkeyBackend::X11},
        {"Windows", {true, "", "", ""}, HotkeyBackend::Win32},
        {"Windows under Wine on a Wayland desktop", {true, "wayland-0", "wayland", ""},
         HotkeyBackend::Win32},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseHotkeyBackend(c.session), c.expected) << c.what;
}

// The standard commands follow the desktop only on a Wayland session; an X11
// session answers them itself whatever desktop runs there.
TEST(DesktopChoice, FollowsTheWaylandDesktop)
{
    struct Case {
        const char* what;
        SessionFacts session;
        DesktopKind expected;
    };
    const Case cases[] = {
        {"KDE Plasma on Wayland", {false, "wayland-0", "wayland", "KDE"}, DesktopKind::Kde},
        {"GNOME on Wayland", {false, "wayland-0", "wayland", "GNOME"}, DesktopKind::Gnome},
        {"Ubuntu's GNOME", {false, "wayland-0", "wayland", "ubuntu:GNOME"}, DesktopKind::Gnome},
        {"GNOME Classic", {false, "wayland-0", "wayland", "GNOME-Classic:GNOME"}, DesktopKind::Gnome},
        {"a name that only starts like GNOME", {false, "wayland-0", "wayland", "GNOMEish"},
         DesktopKind::Other},
        {"sway", {false, "wayland-1", "wayland", "sway"}, DesktopKind::Other},
        {"no desktop named", {false, "wayland-0", "wayland", ""}, DesktopKind::Other},
        {"KDE Plasma on X11", {false, "", "x11", "KDE"}, DesktopKind::X11},
        {"GNOME on X11", {false, "", "x11", "GNOME"}, DesktopKind::X11},
        {"Windows", {true, "wayland-0", "wayland", "GNOME"}, DesktopKind::Windows},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseDesktop(c.session), c.expected) << c.what;
}
