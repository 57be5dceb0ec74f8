#include "app/platform/gnome/GnomeAccelerators.h"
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
