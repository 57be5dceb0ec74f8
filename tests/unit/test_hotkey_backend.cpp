/*
 * Checks the two choices made from a session's facts: which hotkey backend serves it, and which
 * desktop its standard commands are meant for. Each test walks a table whose rows pair a
 * SessionFacts value, built by one shared helper, with the expected answer. The facts are written
 * out by hand rather than gathered from the machine running the tests. Several rows hold facts
 * that disagree, and these pin down which one wins.
 */
#include "app/platform/HotkeyBackend.h"

#include <gtest/gtest.h>

using namespace plivona;

namespace {

// Four strings stand side by side here, so two swapped arguments still compile and silently change
// what a row tests. The socket and the XWayland flag default to absent; a row that sets the flag
// has to pass the socket before it, even when that is empty.
SessionFacts Facts(bool windows, std::string waylandDisplay, std::string sessionType,
                   std::string currentDesktop, std::string swaySocket = "", bool xwayland = false)
{
    SessionFacts facts;
    facts.windows = windows;
    facts.waylandDisplay = std::move(waylandDisplay);
    facts.sessionType = std::move(sessionType);
    facts.currentDesktop = std::move(currentDesktop);
    facts.swaySocket = std::move(swaySocket);
    facts.xwayland = xwayland;
    return facts;
}

} // namespace

// The session, not the platform plugin Qt draws with, decides: a Wayland
// session takes the portal even where an X display (XWayland) is at hand,
// and an X server that is XWayland is a Wayland session whatever the
// environment says.
TEST(HotkeyBackendChoice, FollowsTheSession)
{
    struct Case {
        const char* what;
        SessionFacts session;
        HotkeyBackend expected;
    };
    // Windows outranks every other fact, so a Wayland display or XWayland flag beside it still
    // gives Win32. Otherwise one sign of Wayland is enough for the portal: a display name, the
    // session type "wayland" or the XWayland flag. Unfamiliar session types such as "tty" and
    // "mir" fall to X11, and sway's socket is no sign of Wayland by itself.
    const Case cases[] = {
        {"X11 session", Facts(false, "", "x11", ""), HotkeyBackend::X11},
        {"no session type (Xvfb, ssh -X)", Facts(false, "", "", ""), HotkeyBackend::X11},
        {"tty session type", Facts(false, "", "tty", ""), HotkeyBackend::X11},
        {"Wayland session", Facts(false, "wayland-0", "wayland", ""), HotkeyBackend::Portal},
        {"Wayland display without a session type", Facts(false, "wayland-0", "", ""), HotkeyBackend::Portal},
        {"Wayland display in a session called x11", Facts(false, "wayland-1", "x11", ""),
         HotkeyBackend::Portal},
        {"Wayland session type without a display name", Facts(false, "", "wayland", ""),
         HotkeyBackend::Portal},
        {"another session type", Facts(false, "", "mir", ""), HotkeyBackend::X11},
        {"Windows", Facts(true, "", "", ""), HotkeyBackend::Win32},
        {"Windows under Wine on a Wayland desktop", Facts(true, "wayland-0", "wayland", ""),
         HotkeyBackend::Win32},
        // A launcher that leaves WAYLAND_DISPLAY out: the X server tells.
        {"XWayland without any Wayland variable", Facts(false, "", "", "", "", true), HotkeyBackend::Portal},
        {"XWayland in a session called x11", Facts(false, "", "x11", "KDE", "", true), HotkeyBackend::Portal},
        {"XWayland under sway", Facts(false, "", "", "", "/run/user/0/sway-ipc.0.1.sock", true),
         HotkeyBackend::Portal},
        {"sway's socket alone, on a plain X server", Facts(false, "", "", "", "/run/user/0/sway-ipc.0.1.sock", false),
         HotkeyBackend::X11},
        {"Windows with an XWayland flag", Facts(true, "", "", "", "", true), HotkeyBackend::Win32},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, and the streamed text names the row that
    // failed.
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
    // The desktop name is matched by whole entries of a colon-separated list: "ubuntu:GNOME"
    // contains the entry GNOME, while "GNOMEish" does not. Sway is recognised by its socket, not
    // by its name, and only after a known name such as KDE has had its chance. On plain X11 the
    // name is not used at all.
    const Case cases[] = {
        {"KDE Plasma on Wayland", Facts(false, "wayland-0", "wayland", "KDE"), DesktopKind::Kde},
        {"GNOME on Wayland", Facts(false, "wayland-0", "wayland", "GNOME"), DesktopKind::Gnome},
        {"Ubuntu's GNOME", Facts(false, "wayland-0", "wayland", "ubuntu:GNOME"), DesktopKind::Gnome},
        {"GNOME Classic", Facts(false, "wayland-0", "wayland", "GNOME-Classic:GNOME"), DesktopKind::Gnome},
        {"a name that only starts like GNOME", Facts(false, "wayland-0", "wayland", "GNOMEish"),
         DesktopKind::Other},
        {"sway named, without its socket", Facts(false, "wayland-1", "wayland", "sway"), DesktopKind::Other},
        {"sway (its socket; sway names no desktop)", Facts(false, "wayland-1", "", "", "/run/sway.sock"),
         DesktopKind::Sway},
        {"sway on XWayland without WAYLAND_DISPLAY", Facts(false, "", "", "", "/run/sway.sock", true),
         DesktopKind::Sway},
        {"KDE's name wins over a socket left behind", Facts(false, "wayland-0", "wayland", "KDE", "/run/sway.sock"),
         DesktopKind::Kde},
        {"KDE on XWayland without WAYLAND_DISPLAY", Facts(false, "", "", "KDE", "", true), DesktopKind::Kde},
        {"no desktop named", Facts(false, "wayland-0", "wayland", ""), DesktopKind::Other},
        {"KDE Plasma on X11", Facts(false, "", "x11", "KDE"), DesktopKind::X11},
        {"GNOME on X11", Facts(false, "", "x11", "GNOME"), DesktopKind::X11},
        {"Windows", Facts(true, "wayland-0", "wayland", "GNOME"), DesktopKind::Windows},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseDesktop(c.session), c.expected) << c.what;
}
