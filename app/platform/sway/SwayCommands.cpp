/*
 * Switches the layout with one blocking call to sway and tells the user of any outcome but
 * success; showing the desktop only tells.
 */
#include "app/platform/sway/SwayCommands.h"

#include "app/platform/sway/SwayIpc.h"
#include "app/platform/sway/SwayMessages.h"

namespace plivona {

SwayCommands::SwayCommands(Tell tell, std::string socketPath)
    : WaylandCommands(std::move(tell), kFreedesktopScreenSaver), m_socket(std::move(socketPath))
{
}

void SwayCommands::switchLayout(bool previous)
{
    const auto reply =
        RunSwayCommand(m_socket, previous ? "input type:keyboard xkb_switch_layout prev"
                                          : "input type:keyboard xkb_switch_layout next");
    if (!reply) {
        tell(kSwayNoAnswerText);
        return;
    }
    std::string error;
    // Sway's own reason follows a colon where it gave one; otherwise the sentence simply ends.
    if (!SwayCommandsSucceeded(*reply, &error))
        tell(std::string(kSwayNoLayoutText) + (error.empty() ? "." : ": " + error + "."));
}

void SwayCommands::showDesktop()
{
    tell(kSwayNoShowDesktopText);
}

} // namespace plivona
