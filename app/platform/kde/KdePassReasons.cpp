#include "app/platform/kde/KdePassReasons.h"

#include "app/platform/kde/KdeLayoutSwitch.h"

namespace plivona {

std::string KdePassReason(const PortalPassOutcome& outcome)
{
    // Refused before KDE was asked.
    if (outcome.heldByLayoutSwitch > 0)
        return KdeLayoutSwitchReason(outcome.layoutSwitch, outcome.infoHotkeyHeld);
    switch (outcome.answer) {
    case PortalAnswer::Cancelled:
        return kKdeCancelledText;
    case PortalAnswer::TimedOut:
        return kKdeTimedOutText;
    case PortalAnswer::Given:
        // Cancelled while some of the set was approved before: KDE binds
        // those and answers the rest with no key.
        if (outcome.noKey > 0)
            return kKdeCancelledText;
        break;
    case PortalAnswer::None:
    case PortalAnswer::StaleSessions:
        break;
    }
    return {};
}

} // namespace plivona
