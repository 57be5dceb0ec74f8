/*
 * Checks how GNOME's own shortcuts are turned into the program's modifier masks and key codes, so
 * that the two can be compared. ParseGnomeAccelerator reads one accelerator and gives nothing when
 * the program could not have that combination. ParseGsettingsListing reads a whole settings
 * listing and keeps a schema, key and combination for each accelerator that can be read.
 */
#include "app/platform/gnome/GnomeAccelerators.h"

#include "app/platform/Services.h"

#include <gtest/gtest.h>

#include <optional>

using namespace plivona;

// GTK accelerators against the program's modifiers and key table.
TEST(GnomeAccelerators, ReadAsTheProgramsCombinations)
{
    struct Case {
        const char* accelerator;
        // Empty means no combination at all, which differs from a key without modifiers: F1 alone
        // is mask 0 with key 112.
        std::optional<GnomeCombination> expected;
    };
    // Primary, Control and Ctrl all mean Control, Mod1 means Alt, and case does not matter.
    // Letters become their capital's code, and function keys count up from F1 at 112, so F10 is
    // 112 + 9 = 121. A modifier key can itself be the key, and left or right makes no difference
    // to its code.
    const Case cases[] = {
        {"<Alt>F4", GnomeCombination{kModAlt, 115}},
        {"<Alt>F10", GnomeCombination{kModAlt, 121}},
        {"<Alt>F2", GnomeCombination{kModAlt, 113}},
        {"<Primary><Shift>k", GnomeCombination{kModControl | kModShift, 'K'}},
        {"<Control><Alt>Return", GnomeCombination{kModControl | kModAlt, 13}},
        {"<Ctrl><Alt>t", GnomeCombination{kModControl | kModAlt, 'T'}},
        {"<Mod1>Escape", GnomeCombination{kModAlt, 27}},
        {"<shift><ALT>A", GnomeCombination{kModAlt | kModShift, 'A'}},
        {"<Alt>f7", GnomeCombination{kModAlt, 118}},
        {"F1", GnomeCombination{0, 112}},
        {"<Alt>Shift_L", GnomeCombination{kModAlt, 16}},
        {"<Shift>Alt_R", GnomeCombination{kModShift, 18}},
        // A modifier the program has not: no combination of its can match.
        {"<Super>a", std::nullopt},
        {"<Shift><Super>Page_Down", std::nullopt},
        {"<Alt><Meta>F4", std::nullopt},
        // Keys outside the key table.
        {"<Alt>space", std::nullopt},
        {"<Control><Alt>Delete", std::nullopt},
        {"<Alt>F13", std::nullopt},
        {"<Alt>F0", std::nullopt},
        {"<Super>1", std::nullopt},
        {"XF86AudioPlay", std::nullopt},
        {"<Alt>Print", std::nullopt},
        // Not an accelerator.
        {"", std::nullopt},
        {"<Alt>", std::nullopt},
        {"<Alt", std::nullopt},
        {"<Fancy>a", std::nullopt},
        {"disabled", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseGnomeAccelerator(c.accelerator), c.expected) << c.accelerator;
}

// What `gsettings list-recursively` prints: every accelerator of a list, one
// string alone, and nothing from empty lists or other values.
TEST(GnomeAccelerators, ReadFromASettingsListing)
{
    // Nine lines give five bindings. cycle-windows gives two of its three, as Super+Tab is dropped
    // without losing its neighbours; Alt+space, the Super shortcuts, the empty list and the number
    // give none.
    const auto bindings = ParseGsettingsListing(
        "org.gnome.desktop.wm.keybindings activate-window-menu ['<Alt>space']\n"
        "org.gnome.desktop.wm.keybindings always-on-top @as []\n"
        "org.gnome.desktop.wm.keybindings close ['<Alt>F4']\n"
        "org.gnome.desktop.wm.keybindings cycle-windows ['<Alt>Escape', '<Super>Tab', '<Control><Alt>k']\n"
        "org.gnome.shell.keybindings toggle-overview ['<Super>s']\n"
        "org.gnome.settings-daemon.plugins.media-keys screensaver '<Control><Alt>l'\n"
        "org.gnome.settings-daemon.plugins.media-keys volume-step 6\n"
        "org.gnome.mutter.wayland.keybindings restore-shortcuts ['<Super>Escape']\n"
        "org.gnome.desktop.wm.keybindings toggle-maximized ['<Alt>F10']");
    // Stops the test here on a wrong count, since the lines below index up to 4.
    ASSERT_EQ(bindings.size(), 5u);
    EXPECT_EQ(bindings[0].schema, "org.gnome.desktop.wm.keybindings");
    EXPECT_EQ(bindings[0].key, "close");
    EXPECT_EQ(bindings[0].combination, (GnomeCombination{kModAlt, 115}));
    EXPECT_EQ(bindings[1].key, "cycle-windows");
    EXPECT_EQ(bindings[1].combination, (GnomeCombination{kModAlt, 27}));
    EXPECT_EQ(bindings[2].key, "cycle-windows");
    EXPECT_EQ(bindings[2].combination, (GnomeCombination{kModControl | kModAlt, 'K'}));
    EXPECT_EQ(bindings[3].schema, "org.gnome.settings-daemon.plugins.media-keys");
    EXPECT_EQ(bindings[3].combination, (GnomeCombination{kModControl | kModAlt, 'L'}));
    // The last line has no newline after it.
    EXPECT_EQ(bindings[4].key, "toggle-maximized");
    EXPECT_EQ(bindings[4].combination, (GnomeCombination{kModAlt, 121}));
    EXPECT_TRUE(ParseGsettingsListing("").empty());
    // A line with a single word has no key or value to read and is skipped.
    EXPECT_TRUE(ParseGsettingsListing("no-value-here\n").empty());
}
