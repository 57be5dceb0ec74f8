/*
 * Answers two commands with a fixed refusal text and hands the third to the screen saver service.
 */
#include "app/platform/wayland/WaylandCommands.h"

namespace plivona {

WaylandCommands::WaylandCommands(Tell tell, ScreenSaverService saver)
    : m_tell(std::move(tell)), m_saver(saver)
{
}

void WaylandCommands::switchLayout(bool /*previous*/)
{
    tell(kNoLayoutSwitchText);
}

void WaylandCommands::showDesktop()
{
    tell(kNoShowDesktopText);
}

void WaylandCommands::startScreenSaver()
{
    if (m_saverAsked)
        return;
    // Set before asking; otherwise an answer arriving during the call would leave it true and
    // block later presses.
    m_saverAsked = true;
    AskScreenSaver(this, m_saver, [this](bool started) {
        m_saverAsked = false;
        if (!started)
            tell(kNoScreenSaverText);
    });
}

} // namespace plivona
