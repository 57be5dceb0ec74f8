#include "app/platform/kde/KdeCommands.h"

#include "app/platform/linux/LinuxCommands.h"

namespace plivona {

KdeCommands::KdeCommands(Tell tell) : WaylandCommands(std::move(tell), kFreedesktopScreenSaver) {}

void KdeCommands::switchLayout(bool previous)
{
    SendToSessionBus("org.kde.keyboard", "/Layouts", "org.kde.KeyboardLayouts",
                     previous ? "switchToPreviousLayout" : "switchToNextLayout");
}

void KdeCommands::showDesktop()
{
    SendToSessionBus("org.kde.KWin", "/KWin", "org.kde.KWin", "showDesktop", {true});
}

} // namespace plivona
