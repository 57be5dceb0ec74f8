// The standard commands on a GNOME Wayland session: the screen saver is GNOME
// Shell's own (org.gnome.ScreenSaver; GNOME answers the freedesktop one with
// NotSupported).  GNOME offers programs no way to switch the keyboard layout
// or to show the desktop: those presses tell the user so.
#pragma once

#include "app/platform/wayland/WaylandCommands.h"

namespace plivona {

class GnomeCommands : public WaylandCommands {
    Q_OBJECT
public:
    explicit GnomeCommands(Tell tell);

    void switchLayout(bool previous) override;
    void showDesktop() override;
};

inline constexpr ScreenSaverService kGnomeScreenSaver{"org.gnome.ScreenSaver", "/org/gnome/ScreenSaver",
                                                      "org.gnome.ScreenSaver"};
inline constexpr char kGnomeNoLayoutSwitchText[] = "GNOME не даёт программам переключать раскладку.";
inline constexpr char kGnomeNoShowDesktopText[] = "GNOME не даёт программам свернуть все окна.";

} // namespace plivona
