// Hotkeys under a keyboard layout switch on two modifiers (XKB's
// grp:alt_shift_toggle and grp:ctrl_shift_toggle, the usual Russian
// switches): the second of the two modifier keys switches the layout and
// sets no modifier, so a press of both arrives one modifier short.  Keys
// are pressed with XTest in every order a user may press them.
#include "app/platform/x11/X11Services.h"

#include <QProcess>
#include <QWidget>

#include <QKeyEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "XClient.h"

namespace plivona {
namespace {

using test::GrabClient;
using test::ProcessUntil;
using test::XClient;

constexpr int kInfoId = 319;
constexpr int kProbeId = 899;
constexpr int kSentinelId = 900;
constexpr int kF12 = 123;

struct Switch {
    const char* option;
    const char* name;       // as the refusal names it
    unsigned pair;          // the switch's two modifiers, as the program binds them
    KeySym first, second;   // their keys
    std::uint16_t lostAlone; // the X state of the pair when the second key is lost
};

const Switch kAltShift{"grp:alt_shift_toggle", "Alt+Shift", kModAlt | kModShift, XK_Alt_L,
                       XK_Shift_L, Mod1Mask};
const Switch kCtrlShift{"grp:ctrl_shift_toggle", "Ctrl+Shift", kModControl | kModShift,
                        XK_Control_L, XK_Shift_L, ControlMask};

bool SetKeyboard(const char* layout, const char* option)
{
    QStringList args{QStringLiteral("-layout"), QString::fromLatin1(layout), QStringLiteral("-option"),
                     QString()};
    if (option)
        args << QStringLiteral("-option") << QString::fromLatin1(option);
    return QProcess::execute(QStringLiteral("setxkbmap"), args) == 0;
}

// Records the keycodes of the presses that reach it as the focused window
// (whatever the layout makes of them).
class KeyWindow : public QWidget {
public:
    std::vector<quint32> keys;

protected:
    void keyPressEvent(QKeyEvent* event) override { keys.push_back(event->nativeScanCode()); }
};

class LayoutSwitchTest : public ::testing::TestWithParam<Switch> {
protected:
    void SetUp() override
    {
        ASSERT_NE(x.display, nullptr);
        ASSERT_TRUE(services.hasDisplay());
        services.setNoticeHandler([this](std::uint32_t, std::uint32_t id) { notices.push_back(id); });
        ASSERT_TRUE(services.registerHotKey(kSentinelId, kModControl, kF12));
        // The German layout has Y on the US Z key: once the probe on Y has
        // moved there, the backend has read the new keymap.
        ASSERT_TRUE(services.registerHotKey(kProbeId, kModControl, 'Y'));
        ASSERT_TRUE(SetKeyboard("de,ru", GetParam().option)) << "setxkbmap cannot load the switch";
        ASSERT_TRUE(ProcessUntil([&] { return probeOn(XK_z); })) << "the new keymap was not read";
        x.lockGroup(0);
    }
    void TearDown() override
    {
        x.lockGroup(0);
        SetKeyboard("us", nullptr);
        EXPECT_TRUE(ProcessUntil([&] { return probeOn(XK_y); }));
        // Without the switch each combination is held in its own state only.
        for (std::uint16_t s : services.grabbedModifiers(kInfoId))
            EXPECT_EQ(s & (ControlMask | Mod1Mask | ShiftMask), ControlMask | Mod1Mask | ShiftMask) << s;
    }
    // Whether the probe sits on the key that gives `sym` in the US layout.
    bool probeOn(KeySym sym)
    {
        return services.grabbedKeycodes(kProbeId) == std::vector<std::uint8_t>{usKeys.at(sym)};
    }

    KeyCode code(KeySym sym) const { return x.keycode(sym); }
    // Presses the keys in order, then the sentinel (Ctrl+F12); the ids
    // noticed before the sentinel's.
    std::vector<std::uint32_t> idsFor(const std::vector<KeySym>& keys)
    {
        notices.clear();
        std::vector<KeyCode> codes;
        for (KeySym k : keys)
            codes.push_back(code(k));
        x.chord(codes);
        x.chord({code(XK_Control_L), code(XK_F12)});
        EXPECT_TRUE(ProcessUntil([&] {
            return std::find(notices.begin(), notices.end(), kSentinelId) != notices.end();
        })) << "the sentinel did not arrive: the keyboard is held";
        std::vector<std::uint32_t> ids;
        for (std::uint32_t id : notices) {
            if (id == static_cast<std::uint32_t>(kSentinelId))
                break;
            ids.push_back(id);
        }
        return ids;
    }
    // Every order in which the modifier keys can go down before `key`.
    static std::vector<std::vector<KeySym>> orders(std::vector<KeySym> modifiers, KeySym key)
    {
        std::sort(modifiers.begin(), modifiers.end());
        std::vector<std::vector<KeySym>> all;
        do {
            all.push_back(modifiers);
            all.back().push_back(key);
        } while (std::next_permutation(modifiers.begin(), modifiers.end()));
        return all;
    }

    XClient x;
    X11Services services;
    std::vector<std::uint32_t> notices;
    const std::map<KeySym, KeyCode> usKeys{{XK_y, x.keycode(XK_y)}, {XK_z, x.keycode(XK_z)}};
};

TEST_P(LayoutSwitchTest, CombinationsOfBothSwitchModifiersFireInEveryOrderAndTheSwitchStillWorks)
{
    const Switch& sw = GetParam();
    ASSERT_TRUE(services.registerHotKey(kInfoId, kModAlt | kModControl | kModShift, 13));
    ASSERT_TRUE(services.registerHotKey(31, sw.pair, 'K'));
    for (const auto& keys : orders({XK_Control_L, XK_Alt_L, XK_Shift_L}, XK_Return)) {
        SCOPED_TRACE(testing::Message() << XKeysymToString(keys[0]) << " " << XKeysymToString(keys[1])
                                        << " " << XKeysymToString(keys[2]));
        EXPECT_EQ(idsFor(keys), std::vector<std::uint32_t>{kInfoId});
    }
    for (const auto& keys : orders({sw.first, sw.second}, XK_k)) {
        SCOPED_TRACE(testing::Message() << XKeysymToString(keys[0]) << " " << XKeysymToString(keys[1]));
        EXPECT_EQ(idsFor(keys), std::vector<std::uint32_t>{31});
    }
    // The switch itself is left to XKB: the pair alone changes the layout.
    const unsigned before = x.group();
    x.chord({code(sw.first), code(sw.second)});
    EXPECT_TRUE(ProcessUntil([&] { return x.group() != before; })) << "the layout did not switch";
}

// A combination one modifier short of a press is not that press: a
// binding of the shorter state does not fire while the lost modifier's key
// is down, and the press goes on to the focused window.
TEST_P(LayoutSwitchTest, ShorterBindingDoesNotFireForAPressOfMoreAndThePressReachesTheFocusedWindow)
{
    const Switch& sw = GetParam();
    // Ctrl+Alt+J and the switch's first modifier with J: each is a state
    // that a press with Shift as well arrives with.
    const unsigned shorter = sw.pair & ~kModShift;
    ASSERT_TRUE(services.registerHotKey(41, kModAlt | kModControl, 'J'));
    if (shorter != (kModAlt | kModControl)) {
        ASSERT_TRUE(services.registerHotKey(42, shorter, 'J'));
    }
    const std::uint32_t shorterId = shorter == (kModAlt | kModControl) ? 41 : 42;

    KeyWindow window;
    window.setWindowTitle(QStringLiteral("layout switch probe"));
    window.resize(200, 100);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(ProcessUntil([&] { return window.isActiveWindow(); })) << "the window got no focus";

    EXPECT_TRUE(idsFor({XK_Control_L, XK_Alt_L, XK_Shift_L, XK_j}).empty())
        << "Ctrl+Alt+J fired for Ctrl+Alt+Shift+J";
    EXPECT_TRUE(idsFor({sw.first, sw.second, XK_j}).empty())
        << "the shorter binding fired for the switch's pair with J";
    EXPECT_TRUE(ProcessUntil([&] {
        return std::count(window.keys.begin(), window.keys.end(), code(XK_j)) >= 2;
    })) << "the presses did not reach the focused window";

    EXPECT_EQ(idsFor({XK_Control_L, XK_Alt_L, XK_j}), std::vector<std::uint32_t>{41});
    EXPECT_EQ(idsFor({sw.first, XK_j}), std::vector<std::uint32_t>{shorterId});
}

// Where another program holds the state a press arrives with, the
// combination cannot be pressed whole: it is refused, and the pass names
// the layout switch.  A plain conflict is not put down to the switch.
TEST_P(LayoutSwitchTest, CombinationWhoseShorterStateIsHeldElsewhereIsRefusedNamingTheSwitch)
{
    const Switch& sw = GetParam();
    const KeyCode k = code(XK_k);
    const auto pairState = static_cast<std::uint16_t>(sw.lostAlone | ShiftMask);
    {
        GrabClient other;
        ASSERT_TRUE(other.grab(k, sw.lostAlone));
        const std::vector<bool> answers = services.registerHotKeys({{31, sw.pair, 'K'}});
        EXPECT_EQ(answers, std::vector<bool>{false});
        EXPECT_TRUE(services.grabbedKeycodes(31).empty());
        const std::string reason = services.hotkeyPassReason();
        EXPECT_NE(reason.find(sw.name), std::string::npos) << reason;
        EXPECT_NE(reason.find("раскладк"), std::string::npos) << reason;
        EXPECT_EQ(reason.find('\n'), std::string::npos) << "more than one line: " << reason;
    }
    {
        GrabClient other;
        ASSERT_TRUE(other.grab(k, pairState));
        EXPECT_EQ(services.registerHotKeys({{31, sw.pair, 'K'}}), std::vector<bool>{false});
        EXPECT_EQ(services.hotkeyPassReason(), "");
    }
    // The other program's grab ends with its connection, which the server
    // may take a moment to notice.
    EXPECT_TRUE(ProcessUntil(
        [&] { return services.registerHotKeys({{31, sw.pair, 'K'}}) == std::vector<bool>{true}; }));
    EXPECT_EQ(services.hotkeyPassReason(), "");
    EXPECT_EQ(idsFor({sw.second, sw.first, XK_k}), std::vector<std::uint32_t>{31});
}

INSTANTIATE_TEST_SUITE_P(Switches, LayoutSwitchTest, ::testing::Values(kAltShift, kCtrlShift),
                         [](const testing::TestParamInfo<Switch>& info) {
                             return std::string(info.param.name == std::string("Alt+Shift")
                                                    ? "AltShift"
                                                    : "CtrlShift");
                         });

// A switch that takes no modifier (Caps Lock) leaves every combination as
// it is: nothing more is grabbed than its own state.
TEST(LayoutSwitchCapsTest, SwitchOnCapsLockGrabsNoShorterStates)
{
    XClient x;
    X11Services services;
    const KeyCode zUs = x.keycode(XK_z);
    ASSERT_TRUE(services.registerHotKey(kInfoId, kModAlt | kModControl | kModShift, 13));
    // Y sits on the US Z key in the German layout: once the probe has moved
    // there, the backend has read the new keymap.
    ASSERT_TRUE(services.registerHotKey(kProbeId, kModControl, 'Y'));
    ASSERT_TRUE(SetKeyboard("de,ru", "grp:caps_toggle"));
    ASSERT_TRUE(ProcessUntil(
        [&] { return services.grabbedKeycodes(kProbeId) == std::vector<std::uint8_t>{zUs}; }));
    const auto states = services.grabbedModifiers(kInfoId);
    EXPECT_FALSE(states.empty());
    for (std::uint16_t s : states)
        EXPECT_EQ(s & (ControlMask | Mod1Mask | ShiftMask), ControlMask | Mod1Mask | ShiftMask) << s;
    SetKeyboard("us", nullptr);
    EXPECT_TRUE(ProcessUntil(
        [&] { return services.grabbedKeycodes(kProbeId) != std::vector<std::uint8_t>{zUs}; }));
}

} // namespace
} // namespace plivona
