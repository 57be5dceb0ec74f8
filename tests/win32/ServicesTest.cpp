// The Win32 backend of the seam as the program uses it: hotkeys owned by the
// main window's native window, their notices taken from Qt's event loop.
#include "app/platform/win32/Win32Services.h"
#include "tests/support/HotkeyContract.h"
#include "tests/win32/Win32Env.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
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

// The taskbar's minimise and restore of the application window, whether the
// system sends the command (the taskbar button; under Wine the window
// manager's iconify) or posts it, reach the program once each, which does
// the rest itself: the window is never minimised by the system.
TEST_F(Win32ServicesTest, TheApplicationWindowsMinimiseAndRestoreReachTheProgram)
{
    std::vector<Services::ApplicationRequest> requests;
    services.setRequestHandler([&](Services::ApplicationRequest request) { requests.push_back(request); });
    services.ownWindow(window);
    services.showTaskbarEntry(true);
    const HWND application = services.applicationWindow();
    ASSERT_NE(application, nullptr);
    window.show();
    EXPECT_EQ(GetWindow(reinterpret_cast<HWND>(window.winId()), GW_OWNER), application);

    using Request = Services::ApplicationRequest;
    const struct {
        bool sent;
        WPARAM command;
        Request request;
    } cases[] = {
        {true, SC_MINIMIZE, Request::Minimize},
        {true, SC_RESTORE, Request::Restore},
        {false, SC_MINIMIZE, Request::Minimize},
        {false, SC_RESTORE, Request::Restore},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.sent ? "sent " : "posted ") +
                     (c.command == SC_MINIMIZE ? "SC_MINIMIZE" : "SC_RESTORE"));
        requests.clear();
        if (c.sent)
            SendMessageW(application, WM_SYSCOMMAND, c.command, 0);
        else
            ASSERT_TRUE(PostMessageW(application, WM_SYSCOMMAND, c.command, 0));
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 500)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_EQ(requests, std::vector<Request>{c.request});
        EXPECT_FALSE(IsIconic(application));
        EXPECT_TRUE(IsWindowVisible(application));
    }
    services.showTaskbarEntry(false);
    EXPECT_FALSE(IsWindowVisible(application));
    services.setRequestHandler({});
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
