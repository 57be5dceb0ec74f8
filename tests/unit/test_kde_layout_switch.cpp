#include "app/platform/Services.h"
#include "app/platform/kde/KdeLayoutSwitch.h"
#include "app/platform/kde/KdePassReasons.h"

#include <gtest/gtest.h>

#include <string>

using namespace plivona;

namespace {

constexpr unsigned kAltShift = kModAlt | kModShift;
constexpr unsigned kCtrlShift = kModControl | kModShift;
constexpr unsigned kCtrlAlt = kModControl | kModAlt;
constexpr unsigned kAll = kModAlt | kModControl | kModShift;

} // namespace

// The switch KDE's keyboard settings keep, its name, and which
// combinations it holds: those with both keys of a pair, never fewer.
TEST(KdeLayoutSwitch, ReadFromKxkbrc)
{
    struct Case {
        const char* kxkbrc;
        std::string name;
        bool altShift, ctrlShift, ctrlAlt, all;
    };
    const Case cases[] = {
        {"[Layout]\nLayoutList=us,ru\nUse=true\nResetOldOptions=true\nOptions=grp:alt_shift_toggle\n",
         "Alt+Shift", true, false, false, true},
        {"[Layout]\nResetOldOptions=true\nOptions=grp:ctrl_shift_toggle\n", "Ctrl+Shift", false, true, false, true},
        {"[Layout]\r\nOptions = caps:ctrl_modifier, grp:lalt_lshift_toggle\r\nResetOldOptions = true\r\n",
         "Alt+Shift", true, false, false, true},
        {"[Layout]\nResetOldOptions=true\nOptions=grp:alt_shift_toggle,grp:ctrl_shift_toggle\n", "Ctrl+Alt+Shift",
         true, true, false, true},
        {"[Layout]\nResetOldOptions=true\nOptions=grp:ctrl_alt_toggle\n", "Ctrl+Alt", false, false, true, true},
        // KDE leaves the old options where it does not reset them.
        {"[Layout]\nOptions=grp:alt_shift_toggle\n", "", false, false, false, false},
        {"[Layout]\nResetOldOptions=false\nOptions=grp:alt_shift_toggle\n", "", false, false, false, false},
        // A switch on one key, or on a key with its own modifier, takes
        // nothing from a combination.
        {"[Layout]\nResetOldOptions=true\nOptions=grp:caps_toggle,grp:shifts_toggle\n", "", false, false, false,
         false},
        // The options of another group are not the layout's.
        {"[Other]\nResetOldOptions=true\nOptions=grp:alt_shift_toggle\n[Layout]\nUse=true\n", "", false, false, false,
         false},
        {"", "", false, false, false, false},
    };
    for (const Case& c : cases) {
        const LayoutSwitch layoutSwitch = KdeLayoutSwitch(c.kxkbrc);
        EXPECT_EQ(layoutSwitch.name(kXkbAltMask), c.name) << c.kxkbrc;
        EXPECT_EQ(LayoutSwitchHolds(layoutSwitch, kAltShift), c.altShift) << c.kxkbrc;
        EXPECT_EQ(LayoutSwitchHolds(layoutSwitch, kCtrlShift), c.ctrlShift) << c.kxkbrc;
        EXPECT_EQ(LayoutSwitchHolds(layoutSwitch, kCtrlAlt), c.ctrlAlt) << c.kxkbrc;
        EXPECT_EQ(LayoutSwitchHolds(layoutSwitch, kAll), c.all) << c.kxkbrc;
        for (unsigned one : {0u, kModAlt, kModControl, kModShift})
            EXPECT_FALSE(LayoutSwitchHolds(layoutSwitch, one)) << c.kxkbrc << " " << one;
    }
}

// The pass refused for the switch says so, names the switch, and, where
// the information hotkey is among the refused, that only the switch can
// change; it comes before any answer of KDE's dialog.
TEST(KdeLayoutSwitch, ReasonLine)
{
    PortalPassOutcome outcome;
    outcome.heldByLayoutSwitch = 1;
    outcome.layoutSwitch = "Alt+Shift";
    EXPECT_EQ(KdePassReason(outcome),
              "Раскладку переключают Alt+Shift: KDE не передаёт сочетания с обеими этими клавишами; "
              "выберите другое сочетание или другой переключатель раскладки.");
    outcome.infoHotkeyHeld = true;
    outcome.layoutSwitch = "Ctrl+Shift";
    EXPECT_EQ(KdePassReason(outcome),
              "Раскладку переключают Ctrl+Shift: KDE не передаёт сочетания с обеими этими клавишами; "
              "среди них кнопка сведений о программе Ctrl+Alt+Shift+Enter, её сменить нельзя, "
              "поэтому выберите в настройках клавиатуры KDE другой переключатель раскладки.");
    outcome.heldByLayoutSwitch = 0;
    EXPECT_EQ(KdePassReason(outcome), "");
}
