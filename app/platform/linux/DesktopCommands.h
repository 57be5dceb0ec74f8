// The standard commands that each desktop answers in its own way, one part
// of a Linux session's services (LinuxServices): the X11 window manager and
// XKB (x11/X11Commands), KDE Plasma's services (kde/KdeCommands), GNOME's
// (gnome/GnomeCommands), or another Wayland desktop's
// (wayland/WaylandCommands).  A desktop that cannot do a command says so to
// the user rather than doing nothing.
#pragma once

namespace plivona {

class DesktopCommands {
public:
    virtual ~DesktopCommands() = default;

    // Switches to the previous keyboard layout (or the next one).
    virtual void switchLayout(bool previous) = 0;
    // Starts the screen saver.
    virtual void startScreenSaver() = 0;
    // Minimises all windows so that the desktop shows.
    virtual void showDesktop() = 0;
};

} // namespace plivona
