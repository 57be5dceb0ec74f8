#include "app/platform/gnome/GnomePassReasons.h"

#include "app/platform/gnome/GnomeLayoutSwitch.h"

namespace plivona {

namespace {

// The line for combinations GNOME itself or the user's own shortcuts hold;
// empty where none is.
std::string HeldLine(const PortalPassOutcome& outcome)
{
    const std::size_t held = outcome.heldByDesktop + outcome.heldByUser;
    if (outcome.heldByDesktop > 0 && outcome.heldByUser > 0)
        return kGnomeHeldBothText;
    if (outcome.heldByUser > 0)
        return held == 1 ? kGnomeUsersOwnText : kGnomeUsersOwnManyText;
    if (outcome.heldByDesktop > 0)
        return held == 1 ? kGnomeHeldText : kGnomeHeldManyText;
    return {};
}

} // namespace

std::string GnomePassReason(const PortalPassOutcome& outcome)
{
    // Combinations refused beforehand: GNOME was not asked at all.  The
    // layout switch comes first (it holds the information hotkey, which is
    // in every whole pass, and only another switch helps), and the line goes
    // on with what GNOME holds besides.
    const std::string held = HeldLine(outcome);
    if (outcome.heldByLayoutSwitch > 0) {
        const std::string line = GnomeLayoutSwitchReason(outcome.layoutSwitch, outcome.infoHotkeyHeld);
        return held.empty() ? line : line + " " + held;
    }
    if (!held.empty())
        return held;
    switch (outcome.answer) {
    case PortalAnswer::Cancelled:
        return kGnomeCancelledText;
    case PortalAnswer::TimedOut:
        return kGnomeTimedOutText;
    case PortalAnswer::StaleSessions:
        return kGnomeStaleText;
    case PortalAnswer::Given:
    case PortalAnswer::None:
        break;
    }
    if (outcome.turnedOff > 0)
        return outcome.turnedOff == 1 ? kGnomeTurnedOffText : kGnomeTurnedOffManyText;
    return {};
}

} // namespace plivona
