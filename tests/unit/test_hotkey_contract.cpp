// The recording fake refuses and accepts hotkey registrations as the real
// backends do (the cases are shared with the X11 tests).
#include "app/platform/fake/FakeServices.h"
#include "tests/support/HotkeyContract.h"

#include <gtest/gtest.h>

namespace plivona {
namespace {

TEST(HotkeyContractTest, FakeFollowsTheSeamsContract)
{
    FakeServices services;
    test::RunHotkeyContract(services, [&] {
        services.registered.clear();
        services.heldElsewhere.clear();
    });
    EXPECT_TRUE(services.registered.empty()) << "a case left a hotkey registered";
}

} // namespace
} // namespace plivona
