// The Win32 backend of the seam as the program uses it: hotkeys owned by the
// main window's native window, their notices taken from Qt's event loop.
#include "app/platform/win32/Win32Services.h"
#include "tests/support/HotkeyContract.h"
#include "tests/win32/Win32Env.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

using namespace plivona;
using namespace plivona::test;

namespace {

// Runs Qt's event loop until a notice has come or `ms` have passed.
std::vector<std::uint32_t> NoticesWithin(std::vector<std::uint32_t>& seen, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (seen.empty() && timer.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return seen;
}

class Win32ServicesTest : public ::testing::Test {
protected:
    Win32ServicesTest()
    {
        services.setMainWindow(&window);
        services.setNoticeHandler([this](std::uint32_t message, std::uint32_t id) {
            if (message == kHotkeyNotice)
                notices.push_back(id);
        });
    }
    QWidget window;
    Win32Services services;
    std::vector<std::uint32_t> notices;
};

} // namespace

TEST_F(Win32ServicesTest, FollowsTheSeamsContract)
{
    RunHotkeyContract(services);
}

TEST_F(Win32ServicesTest, APressReachesTheHandlerWhileTheWindowIsShownOrHidden)
{
    ASSERT_TRUE(services.registerHotKey(319, kModAlt | kModControl | kModShift, kVkReturn));
    ASSERT_TRUE(services.registerHotKey(143, kModControl | kModAlt, 'K'));

    // Never shown: the native window is made for the registration.
    ASSERT_EQ(PressKeys('K', kModControl | kModAlt), 0u);
    EXPECT_EQ(NoticesWithin(notices, 5000), std::vector<std::uint32_t>{143});

    window.show();
    notices.clear();
    ASSERT_EQ(PressKeys(kVkReturn, kModAlt | kModControl | kModShift), 0u);
    EXPECT_EQ(NoticesWithin(notices, 5000), std::vector<std::uint32_t>{319});

    // Hidden in the tray: the window and its hotkeys stay.
    window.hide();
    notices.clear();
    ASSERT_EQ(PressKeys('K', kModControl | kModAlt), 0u);
    EXPECT_EQ(NoticesWithin(notices, 5000), std::vector<std::uint32_t>{143});

    // Withdrawn: the press gives nothing.
    services.unregisterHotKey(143);
    notices.clear();
    ASSERT_EQ(PressKeys('K', kModControl | kModAlt), 0u);
    EXPECT_TRUE(NoticesWithin(notices, 1000).empty());
    services.unregisterHotKey(319);
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
