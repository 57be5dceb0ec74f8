// How the Linux backend reads the standard commands' arguments.
#include "app/platform/Services.h"
#include "app/platform/linux/CommandRules.h"

#include <gtest/gtest.h>


namespace plivona {
namespace {

TEST(CommandRulesTest, MediaControlStringsSelectTheCdRequest)
{
    // Letter case is ignored, but the whole string has to match: without "wait", or with a blank
    // after it, no drive request results.
    const std::pair<const char*, CdRequest> cases[] = {
        {"Set cdaudio door open wait", CdRequest::Eject},
        {"Set cdaudio door closed wait", CdRequest::CloseTray},
        {"SET CDAUDIO DOOR OPEN WAIT", CdRequest::Eject},
        {"set cdaudio door closed wait", CdRequest::CloseTray},
        {"Set cdaudio door open", CdRequest::None},
        {"Set cdaudio door open wait ", CdRequest::None},
        {"Play cdaudio", CdRequest::None},
        {"", CdRequest::None},
    };
    for (const auto& [command, want] : cases)
        EXPECT_EQ(CdRequestFor(command), want) << '"' << command << '"';
}

TEST(CommandRulesTest, ShutdownFlagsSelectTheLogindMethod)
{
    // The bits 0x08 and 0x02 choose the method, and the force bits change nothing: 0x02 | 0x10 is
    // still a plain Reboot. A force bit alone, 0x04, chooses no method and gives null, as 0 does.
    const std::pair<unsigned, const char*> cases[] = {
        {kExitShutdown | kExitForceIfHung, "PowerOff"},
        {kExitShutdown, "PowerOff"},
        {0x08, "PowerOff"},        // power-off
        {0x08 | 0x04, "PowerOff"}, // forced power-off: still the ordinary one
        {0x02, "Reboot"},
        {0x02 | 0x10, "Reboot"},
        {0x00, nullptr}, // logging off has no counterpart
        {0x04, nullptr},
    };
    for (const auto& [flags, want] : cases) {
        const char* got = LogindMethodFor(flags);
        // Null stands for "no method" and is compared as a pointer; method names are compared by
        // their characters.
        if (!want)
            EXPECT_EQ(got, nullptr) << "flags " << flags;
        else
            EXPECT_STREQ(got, want) << "flags " << flags;
    }
}

} // namespace
} // namespace plivona
