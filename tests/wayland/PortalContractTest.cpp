// The portal backend on a real desktop (KDE Plasma in the Wayland session of
// tests/wayland/session.sh): the seam's contract, and what a pass with a
// combination the desktop keeps for itself leaves bound.
#include "app/platform/HotkeyBackend.h"
#include "app/platform/portal/PortalShortcuts.h"
#include "tests/support/HotkeyContract.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <vector>

namespace plivona {
namespace {

// Lets the event loop run until `done` or 5 s have passed.
template <typename Done>
bool WaitFor(Done done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return done();
}

// Triggers the program's shortcut as the desktop does on a key press.
void InvokeShortcut(const QString& shortcutId)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.kde.kglobalaccel"), QStringLiteral("/component/org_example_plivona"),
        QStringLiteral("org.kde.kglobalaccel.Component"), QStringLiteral("invokeShortcut"));
    call << shortcutId;
    QDBusConnection::sessionBus().call(call);
}

class PortalContractTest : public ::testing::Test {
protected:
    std::vector<int> pressed;
    PortalShortcuts portal{QDBusConnection::sessionBus(), QString::fromUtf8(kApplicationId.data()),
                           [this](int id) { pressed.push_back(id); }};
};

TEST_F(PortalContractTest, FollowsTheSeamsContract)
{
    ASSERT_EQ(portal.unavailableReason(), "");
    test::RunHotkeyContract(
        [&](int id, unsigned modifiers, int vk) -> bool { return portal.bind({{id, modifiers, vk}}).at(0); },
        [&](int id) { portal.remove(id); }, {},
        // KDE takes Shift+Ctrl for the same chord as Ctrl+Shift, which the
        // case holds already.
        [](unsigned modifiers, int vk) { return modifiers == kModShift && vk == 17; });
}

TEST_F(PortalContractTest, APassAnswersEachCombinationByWhatTheDesktopBound)
{
    constexpr int F4 = 115, F5 = 116;
    // KWin keeps Alt+F4 for closing windows.
    const std::vector<bool> answers = portal.bind({{15, kModAlt, F4}, {79, 0, F5}, {31, kModControl, 'M'}});
    EXPECT_EQ(answers, (std::vector<bool>{false, true, true}));
    // What was bound answers as its binding.
    InvokeShortcut(QStringLiteral("hotkey-F5"));
    ASSERT_TRUE(WaitFor([&] { return !pressed.empty(); }));
    EXPECT_EQ(pressed, std::vector<int>{79});
    // A withdrawal leaves the rest bound, after the next turn of the loop.
    portal.remove(79);
    pressed.clear();
    WaitFor([] { return false; });
    InvokeShortcut(QStringLiteral("hotkey-CTRL+M"));
    ASSERT_TRUE(WaitFor([&] { return !pressed.empty(); }));
    EXPECT_EQ(pressed, std::vector<int>{31});
    pressed.clear();
    InvokeShortcut(QStringLiteral("hotkey-F5"));
    WaitFor([&] { return !pressed.empty(); });
    EXPECT_TRUE(pressed.empty());
}

} // namespace
} // namespace plivona

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
