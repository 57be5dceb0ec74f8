// Which states a press arrives with under a layout switch on two modifiers,
// as the X11 backend reads them from the keymap.
#include "app/platform/x11/LayoutSwitch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace plivona {
namespace {

constexpr std::uint16_t kShift = 0x01;
constexpr std::uint16_t kCtrl = 0x04;
constexpr std::uint16_t kAlt = 0x08;

// Both sides of a comparison go through this, so the order in which reduced states are returned
// does not matter. Duplicates are kept, so a state returned twice would still fail.
std::vector<std::uint16_t> Sorted(std::vector<std::uint16_t> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

// grp:alt_shift_toggle: Shift's key switches while Alt is down, Alt's
// while Shift is; grp:ctrl_shift_toggle likewise with Ctrl.
const LayoutSwitch kAltShift({{kShift, kAlt}, {kAlt, kShift}});
const LayoutSwitch kCtrlShift({{kShift, kCtrl}, {kCtrl, kShift}});

TEST(LayoutSwitchTest, PressOfBothSwitchModifiersArrivesWithoutEitherOne)
{
    struct Case {
        const char* name;
        // The "no switch" row binds this reference to a temporary. It lives as long as the array
        // only because Case is an aggregate initialised with braces; giving Case a constructor
        // would leave the reference dangling.
        const LayoutSwitch& sw;
        std::uint16_t combination;
        std::vector<std::uint16_t> reduced;
    };
    // Each reduced state is the combination less one of the switch's two modifiers. Under
    // Alt+Shift, Ctrl+Alt+Shift (0x0D) may arrive as Ctrl+Shift (0x05) or Ctrl+Alt (0x09). A
    // combination lacking either switch modifier loses nothing, hence the empty lists.
    const Case cases[] = {
        {"Alt+Shift: Ctrl+Alt+Shift", kAltShift, kCtrl | kAlt | kShift, {kCtrl | kShift, kCtrl | kAlt}},
        {"Alt+Shift: Shift+Alt", kAltShift, kAlt | kShift, {kShift, kAlt}},
        {"Alt+Shift: Shift+Ctrl", kAltShift, kCtrl | kShift, {}},
        {"Alt+Shift: Alt+Ctrl", kAltShift, kCtrl | kAlt, {}},
        {"Alt+Shift: Shift alone", kAltShift, kShift, {}},
        {"Ctrl+Shift: Ctrl+Alt+Shift", kCtrlShift, kCtrl | kAlt | kShift, {kAlt | kShift, kCtrl | kAlt}},
        {"Ctrl+Shift: Shift+Ctrl", kCtrlShift, kCtrl | kShift, {kShift, kCtrl}},
        {"Ctrl+Shift: Shift+Alt", kCtrlShift, kAlt | kShift, {}},
        {"no switch", LayoutSwitch(), kCtrl | kAlt | kShift, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Sorted(c.sw.reducedStates(c.combination)), Sorted(c.reduced)) << c.name;
}

TEST(LayoutSwitchTest, StatesThatMayStandForMoreModifiersAreAmbiguous)
{
    // A state is ambiguous when it holds exactly one of the switch's modifiers, since the other
    // may have been lost. Ctrl+Alt could come from Ctrl+Alt+Shift, while Alt+Shift already has
    // both and Ctrl alone has neither.
    const std::pair<std::uint16_t, bool> altShift[] = {
        {kCtrl | kAlt, true}, {kAlt, true},          {kShift, true},
        {kCtrl | kShift, true}, {kCtrl, false},       {0, false},
        {kAlt | kShift, false}, {kCtrl | kAlt | kShift, false}};
    for (const auto& [state, ambiguous] : altShift)
        EXPECT_EQ(kAltShift.ambiguous(state), ambiguous) << "Alt+Shift, state " << state;
    EXPECT_FALSE(kCtrlShift.ambiguous(kAlt));
    EXPECT_TRUE(kCtrlShift.ambiguous(kCtrl | kAlt));
    EXPECT_FALSE(LayoutSwitch().ambiguous(kCtrl | kAlt));
    EXPECT_EQ(kAltShift.losable(), kAlt | kShift);
    EXPECT_EQ(LayoutSwitch().losable(), 0);
}

TEST(LayoutSwitchTest, KeysThatSwitchAloneOrWithTheirOwnModifierTakeNothing)
{
    // grp:shifts_toggle: one Shift with the other; a key with no modifier.
    const LayoutSwitch shifts({{kShift, kShift}, {kShift, 0}, {0, kAlt}});
    // Pairs with equal modifiers, or with zero on either side, are dropped, so this switch behaves
    // like a default-constructed one.
    EXPECT_TRUE(shifts.empty());
    EXPECT_TRUE(shifts.reducedStates(kShift | kAlt).empty());
    EXPECT_EQ(shifts.name(kAlt), "");
}

TEST(LayoutSwitchTest, TheSwitchIsNamedAsTheUserKnowsIt)
{
    // The caller passes Alt's bit because the keymap decides it. The order of the words is fixed
    // and does not follow the pairs: kAltShift lists Shift first.
    EXPECT_EQ(kAltShift.name(kAlt), "Alt+Shift");
    EXPECT_EQ(kCtrlShift.name(kAlt), "Ctrl+Shift");
    EXPECT_EQ(LayoutSwitch({{kCtrl, kAlt}, {kAlt, kCtrl}}).name(kAlt), "Ctrl+Alt");
    // Alt on another modifier bit than Mod1.
    EXPECT_EQ(LayoutSwitch({{kShift, 0x20}, {0x20, kShift}}).name(0x20), "Alt+Shift");
    const std::string line = LayoutSwitchRefusal("Alt+Shift");
    EXPECT_NE(line.find("Alt+Shift"), std::string::npos);
    EXPECT_EQ(line.find('\n'), std::string::npos);
}

} // namespace
} // namespace plivona
