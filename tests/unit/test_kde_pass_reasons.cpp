#include "app/platform/kde/KdePassReasons.h"

#include <gtest/gtest.h>

#include <string>

using namespace plivona;

// KDE's dialog cancelled comes as the portal's cancel, or, where KDE had
// approved part of the set before, as a bind with the rest keyless; the
// dialog left for the minute as no answer.  Other outcomes add no line of
// KDE's.
TEST(KdePassReasons, CancelAndTimeoutOnly)
{
    struct Case {
        PortalPassOutcome outcome;
        std::string line;
    };
    const Case cases[] = {
        {{PortalAnswer::Cancelled, 0, 0, 0, 0}, kKdeCancelledText},
        {{PortalAnswer::Given, 0, 0, 0, 1}, kKdeCancelledText},
        {{PortalAnswer::TimedOut, 0, 0, 0, 0}, kKdeTimedOutText},
        {{PortalAnswer::Given, 0, 0, 0, 0}, ""},
        {{PortalAnswer::Given, 0, 0, 2, 0}, ""},
        {{PortalAnswer::None, 0, 0, 0, 0}, ""},
        {{PortalAnswer::StaleSessions, 0, 0, 0, 0}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KdePassReason(c.outcome), c.line) << int(c.outcome.answer) << " " << c.outcome.noKey;
}
