#include "app/platform/xdesktop/WindowManagerKeyText.h"

#include "app/platform/Services.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace plivona;

// Qt's portable key text, as KDE keeps it, against the program's modifiers
// and key table.
TEST(WindowManagerKeys, QtKeyTextReadsAsTheProgramsCombinations)
{
    struct Case {
        const char* text;
        std::optional<GnomeCombination> expected;
    };
    const Case cases[] = {
        {"Alt+F4", GnomeCombination{kModAlt, 115}},
        {"Ctrl+Alt+Return", GnomeCombination{kModControl | kModAlt, 13}},
        {"Ctrl+Shift+K", GnomeCombination{kModControl | kModShift, 'K'}},
        {"Alt+Esc", GnomeCombination{kModAlt, 27}},
        {"Ctrl+F12", GnomeCombination{kModControl, 123}},
        {" Alt+F3 ", GnomeCombination{kModAlt, 114}},
        {"Meta+D", std::nullopt},      // no Windows key in the program
        {"Alt+Tab", std::nullopt},     // outside the key table
        {"Ctrl+Alt+Del", std::nullopt},
        {"Hyper+F1", std::nullopt},    // an unknown modifier
        {"none", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseQtKeyText(c.text), c.expected) << c.text;
}

// KWin's group of kglobalshortcutsrc: the active keys (before the first
// comma), separated by KConfig's "\t" (or a tab), "none" for none; other
// groups are not KWin's.
TEST(WindowManagerKeys, KdeShortcutsOfKWinsGroupOnly)
{
    const char* file =
        "[kwin]\n"
        "_k_friendly_name=KWin\n"
        "Window Close=Alt+F4,Alt+F4,Close Window\n"
        "Window Operations Menu=Alt+F3,Alt+F3,Window Operations Menu\n"
        "Walk Through Windows=Alt+Tab,Alt+Tab,Walk Through Windows\n"
        "Kill Window=Meta+Ctrl+Esc,Meta+Ctrl+Esc,Kill Window\n"
        "Window Maximize=none,Meta+PgUp,Maximize Window\n"
        "Switch One Desktop to the Right=Ctrl+Alt+K\\tCtrl+F2,Meta+Ctrl+Right,Switch One Desktop to the Right\r\n"
        "\n"
        "[plasmashell]\n"
        "activate application launcher=Alt+F1\tAlt+F1,Alt+F1\tAlt+F1,Activate Application Launcher\n"
        "[kwin-extra]\n"
        "Other=Alt+F5,Alt+F5,Other\n";
    const std::vector<GnomeCombination> expected = {
        {kModAlt, 115}, {kModAlt, 114}, {kModControl | kModAlt, 'K'}, {kModControl, 113}};
    EXPECT_EQ(ParseKdeShortcuts(file, "kwin"), expected);
    EXPECT_EQ(ParseKdeShortcuts(file, "plasmashell"), (std::vector<GnomeCombination>{{kModAlt, 112}, {kModAlt, 112}}));
    EXPECT_TRUE(ParseKdeShortcuts("", "kwin").empty());
}

// xfwm4's custom shortcuts in xfconf-query's listing; the commands of
// xfsettingsd (/commands/...) and entries left empty are not xfwm4's.
TEST(WindowManagerKeys, XfwmShortcutsFromXfconfListing)
{
    const char* listing =
        "/commands/custom/<Alt>F2                 xfce4-appfinder --collapsed\n"
        "/commands/custom/override                true\n"
        "/xfwm4/custom/<Alt>F4                    close_window_key\n"
        "/xfwm4/custom/<Primary><Alt>Return      fullscreen_key\n"
        "/xfwm4/custom/<Super>Tab                 switch_window_key\n"
        "/xfwm4/custom/<Alt>F9                    empty\n"
        "/xfwm4/custom/<Alt>F11\n"
        "/xfwm4/custom/override                   true\n"
        "/xfwm4/default/<Alt>F6                   stick_window_key\n";
    const std::vector<GnomeCombination> expected = {{kModAlt, 115}, {kModControl | kModAlt, 13}};
    EXPECT_EQ(ParseXfwmShortcuts(listing), expected);
    EXPECT_TRUE(ParseXfwmShortcuts("").empty());
}
