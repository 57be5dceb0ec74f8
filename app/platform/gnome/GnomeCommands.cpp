/*
 * Answers the layout and desktop commands with a notice to the user, changing nothing in the
 * session.
 */
#include "app/platform/gnome/GnomeCommands.h"

namespace plivona {

GnomeCommands::GnomeCommands(Tell tell) : WaylandCommands(std::move(tell), kGnomeScreenSaver) {}

void GnomeCommands::switchLayout(bool /*previous*/)
{
    tell(kGnomeNoLayoutSwitchText);
}

void GnomeCommands::showDesktop()
{
    tell(kGnomeNoShowDesktopText);
}

} // namespace plivona
