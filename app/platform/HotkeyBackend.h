// Which backend takes the program's hotkeys: decided by the session the
// program runs in, not by the way Qt draws its windows.
//
// On a Wayland session an X11 key grab is made on XWayland's root window: it
// succeeds, yet sees no key pressed while a Wayland window has the focus, so
// the grab would claim a hotkey that does not fire.  An X server that is
// XWayland (its XWAYLAND extension) means a Wayland session whatever the
// environment says: a launcher may have left WAYLAND_DISPLAY out.  There the
// hotkeys are
// the desktop portal's global shortcuts; where the session offers none, every
// registration is refused with a reason the user is told.
#pragma once

#include <string>
#include <string_view>

namespace plivona {

enum class HotkeyBackend {
    Win32,   // RegisterHotKey and its WM_HOTKEY notices
    X11,     // passive key grabs on the X root window
    Portal,  // the desktop portal's global shortcuts (refused where there are none)
};

// What the choice depends on.
struct SessionFacts {
    bool windows = false;       // the Windows build
    std::string waylandDisplay; // WAYLAND_DISPLAY, empty when not set
    std::string sessionType;    // XDG_SESSION_TYPE, empty when not set
    std::string currentDesktop; // XDG_CURRENT_DESKTOP, empty when not set
    std::string swaySocket;     // SWAYSOCK, empty when not set
    bool xwayland = false;      // Qt draws on an X server that is XWayland
};

// Windows: Win32, whatever the environment says.  Elsewhere a Wayland session
// (WAYLAND_DISPLAY set, XDG_SESSION_TYPE "wayland", or an X server that is
// XWayland) takes the portal, whether Qt runs on its Wayland plugin or on
// XWayland; any other session is X11.
HotkeyBackend ChooseHotkeyBackend(const SessionFacts& session);

// Whose services answer the standard commands that each desktop does in its
// own way (the keyboard layout, the screen saver, "Свернуть все").
enum class DesktopKind {
    Windows, // the Windows build
    X11,     // an X11 session: XKB, the window manager, the X server's saver
    Kde,     // KDE Plasma on Wayland
    Gnome,   // GNOME on Wayland
    Sway,    // sway (SWAYSOCK set): its IPC socket
    Other,   // another Wayland desktop
};

// An X11 session (or Windows) answers the commands itself; on a Wayland
// session the desktop is the one XDG_CURRENT_DESKTOP names first among KDE
// and GNOME (a colon-separated list: "ubuntu:GNOME"); otherwise a session
// with sway's socket is sway's, and any other is Other.
DesktopKind ChooseDesktop(const SessionFacts& session);

// Why a Wayland session without the portal's global shortcuts refuses every
// hotkey: the added line of the failure box and the report window (short
// enough for one row of the window).
// The application's id on the desktop: its .desktop file's name.
inline constexpr std::string_view kApplicationId = "org.example.plivona";

inline constexpr std::string_view kWaylandRefusalText = "Wayland не даёт прописать кнопки.";

} // namespace plivona
