#include "app/platform/gnome/GnomePassReasons.h"

namespace plivona {

std::string GnomePassReason(const PortalPassOutcome& outcome)
{
    // Combinations refused beforehand: GNOME was not asked at all.
    const std::size_t held = outcome.heldByDesktop + outcome.heldByUser;
    if (outcome.heldByDesktop > 0 && outcome.heldByUser > 0)
        return kGnomeHeldBothText;
    if (outcome.heldByUser > 0)
        return held == 1 ? kGnomeUsersOwnText : kGnomeUsersOwnManyText;
    if (outcome.heldByDesktop > 0)
        return held == 1 ? kGnomeHeldText : kGnomeHeldManyText;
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
