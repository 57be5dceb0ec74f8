#include "app/platform/Services.h"
#include "app/platform/gnome/GnomeAccelerators.h"
#include "app/platform/gnome/GnomeLayoutSwitch.h"
#include "app/platform/gnome/GnomePassReasons.h"
#include "app/platform/gnome/GnomeSessionNodes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace plivona;

// The sessions GNOME's portal backend lists: the children one level below
// the node asked about, as GLib writes its introspection answer.
TEST(GnomeSessionNodes, ChildrenOfAnIntrospectionAnswer)
{
    const std::string answer =
        "<!DOCTYPE node PUBLIC \"-//freedesktop//DTD D-BUS Object Introspection 1.0//EN\"\n"
        "\"http://www.freedesktop.org/standards/dbus/1.0/introspect.dtd\">\n"
        "<!-- GDBus 2.84.4 -->\n"
        "<node>\n"
        "  <interface name=\"org.freedesktop.DBus.Properties\">\n"
        "    <method name=\"Get\">\n"
        "      <arg type=\"s\" name=\"interface_name\" direction=\"in\"/>\n"
        "    </method>\n"
        "  </interface>\n"
        "  <node name=\"plivona5\"/>\n"
        "  <node name=\"plivona2\">\n"
        "    <node name=\"deeper\"/>\n"
        "  </node>\n"
        "  <node name=\"1_37\"></node>\n"
        "</node>\n";
    EXPECT_EQ(IntrospectedChildren(answer), (std::vector<std::string>{"plivona5", "plivona2", "1_37"}));
    EXPECT_TRUE(IntrospectedChildren("<node>\n</node>\n").empty());
    EXPECT_TRUE(IntrospectedChildren("").empty());
    // A node under another name (<nodes>) is none.
    EXPECT_TRUE(IntrospectedChildren("<node><nodes name=\"x\"/></node>").empty());
}

TEST(GnomeSessionNodes, SenderOfANode)
{
    struct Case {
        const char* node;
        const char* sender;
    };
    const Case cases[] = {
        {"1_37", ":1.37"}, {"1_2_3", ":1.2.3"}, {"12", ""},  {"", ""},          {"_1_2", ""},
        {"1_2_", ""},      {"1__2", ""},        {"a_1", ""}, {"org_gnome", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SenderOfNode(c.node), c.sender) << c.node;
}

// The list of the user's own shortcuts, and their bindings, as gsettings
// prints them.
TEST(GnomeAccelerators, StringsOfAGsettingsValue)
{
    EXPECT_EQ(GsettingsStrings("['/org/a/custom0/', '/org/a/custom1/']"),
              (std::vector<std::string>{"/org/a/custom0/", "/org/a/custom1/"}));
    EXPECT_EQ(GsettingsStrings("'<Primary><Alt>t'"), (std::vector<std::string>{"<Primary><Alt>t"}));
    EXPECT_TRUE(GsettingsStrings("@as []").empty());
    EXPECT_TRUE(GsettingsStrings("").empty());
    EXPECT_TRUE(GsettingsStrings("uint32 5").empty());
}

// Each outcome has its line; combinations refused beforehand come first
// (GNOME was not asked, so it gave no other answer).
TEST(GnomePassReasons, OneLinePerOutcome)
{
    struct Case {
        PortalPassOutcome outcome;
        std::string line;
    };
    const Case cases[] = {
        {{PortalAnswer::Given, 0, 0, 0}, ""},
        {{PortalAnswer::None, 0, 0, 0}, ""},
        {{PortalAnswer::None, 1, 0, 0}, kGnomeHeldText},
        {{PortalAnswer::None, 2, 0, 0}, kGnomeHeldManyText},
        {{PortalAnswer::None, 0, 1, 0}, kGnomeUsersOwnText},
        {{PortalAnswer::None, 0, 3, 0}, kGnomeUsersOwnManyText},
        {{PortalAnswer::None, 1, 1, 0}, kGnomeHeldBothText},
        {{PortalAnswer::Cancelled, 0, 0, 0}, kGnomeCancelledText},
        {{PortalAnswer::TimedOut, 0, 0, 0}, kGnomeTimedOutText},
        {{PortalAnswer::StaleSessions, 0, 0, 0}, kGnomeStaleText},
        {{PortalAnswer::Given, 0, 0, 1}, kGnomeTurnedOffText},
        {{PortalAnswer::Given, 0, 0, 2}, kGnomeTurnedOffManyText},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GnomePassReason(c.outcome), c.line)
            << int(c.outcome.answer) << " " << c.outcome.heldByDesktop << " " << c.outcome.heldByUser << " "
            << c.outcome.turnedOff;
}

// The switch GNOME's input sources keep (xkb-options, as gsettings prints
// it), its name, and which combinations it holds: those with both keys of a
// pair, never fewer.  Mutter applies the options as they are, whatever
// layouts the sources have.
TEST(GnomeLayoutSwitch, ReadFromXkbOptions)
{
    constexpr unsigned kAltShift = kModAlt | kModShift;
    constexpr unsigned kCtrlShift = kModControl | kModShift;
    constexpr unsigned kCtrlAlt = kModControl | kModAlt;
    constexpr unsigned kAll = kModAlt | kModControl | kModShift;
    struct Case {
        const char* xkbOptions;
        std::string name;
        bool altShift, ctrlShift, ctrlAlt, all;
    };
    const Case cases[] = {
        {"['grp:alt_shift_toggle']", "Alt+Shift", true, false, false, true},
        {"['grp:ctrl_shift_toggle']", "Ctrl+Shift", false, true, false, true},
        {"['caps:ctrl_modifier', 'grp:lalt_lshift_toggle', 'compose:ralt']", "Alt+Shift", true, false, false, true},
        {"['grp:alt_shift_toggle', 'grp:ctrl_shift_toggle']", "Ctrl+Alt+Shift", true, true, false, true},
        {"['grp:ctrl_alt_toggle']", "Ctrl+Alt", false, false, true, true},
        // A switch on one key, or on a key with its own modifier, takes
        // nothing from a combination; nor does GNOME's own Super+Space.
        {"['grp:caps_toggle', 'grp:shifts_toggle', 'grp:win_space_toggle']", "", false, false, false, false},
        {"@as []", "", false, false, false, false},
        {"", "", false, false, false, false},
    };
    for (const Case& c : cases) {
        const LayoutSwitch layoutSwitch = GnomeLayoutSwitch(c.xkbOptions);
        EXPECT_EQ(layoutSwitch.name(kXkbAltMask), c.name) << c.xkbOptions;
        EXPECT_EQ(LayoutSwitchHolds(layoutSwitch, kAltShift), c.altShift) << c.xkbOptions;
        EXPECT_EQ(LayoutSwitchHolds(layoutSwitch, kCtrlShift), c.ctrlShift) << c.xkbOptions;
        EXPECT_EQ(LayoutSwitchHolds(layoutSwitch, kCtrlAlt), c.ctrlAlt) << c.xkbOptions;
        EXPECT_EQ(LayoutSwitchHolds(layoutSwitch, kAll), c.all) << c.xkbOptions;
        for (unsigned one : {0u, kModAlt, kModControl, kModShift})
            EXPECT_FALSE(LayoutSwitchHolds(layoutSwitch, one)) << c.xkbOptions << " " << one;
    }
}

// The pass refused for the switch says so in one line that names it, and,
// where the information hotkey is among the refused, that only the switch
// can change and where GNOME keeps it; the line goes on with what GNOME
// holds besides, and comes before any answer GNOME could have given.
TEST(GnomeLayoutSwitch, ReasonLine)
{
    const std::string infoLine =
        "Раскладку переключают Alt+Shift: GNOME не передаёт сочетания с обеими этими клавишами; "
        "среди них кнопка сведений о программе Ctrl+Alt+Shift+Enter, её сменить нельзя, поэтому снимите "
        "этот переключатель («Доп. настройки» GNOME → «Дополнительные параметры раскладки» → «Переключение "
        "на другую раскладку») и переключайте раскладку сочетанием GNOME Super+Пробел.";
    PortalPassOutcome outcome;
    outcome.heldByLayoutSwitch = 2;
    outcome.infoHotkeyHeld = true;
    outcome.layoutSwitch = "Alt+Shift";
    EXPECT_EQ(GnomePassReason(outcome), infoLine);
    outcome.heldByDesktop = 1;
    EXPECT_EQ(GnomePassReason(outcome), infoLine + " " + kGnomeHeldText);
    outcome.heldByDesktop = 0;
    outcome.turnedOff = 1;
    outcome.answer = PortalAnswer::Cancelled;
    EXPECT_EQ(GnomePassReason(outcome), infoLine);
    outcome = {};
    outcome.heldByLayoutSwitch = 1;
    outcome.layoutSwitch = "Ctrl+Shift";
    EXPECT_EQ(GnomePassReason(outcome),
              "Раскладку переключают Ctrl+Shift: GNOME не передаёт сочетания с обеими этими клавишами; "
              "выберите другое сочетание или другой переключатель раскладки.");
}
