#include "actions/Dispatcher.h"
#include "app/platform/fake/FakeServices.h"
#include "MapFields.h"

#include <gtest/gtest.h>

using namespace plivona;
using plivona::test::MapFields;

namespace {

struct DispatcherTest : testing::Test {
    FakeServices services;
    MapFields fields;
    std::string pane = "intro";
    StandardCommands commands{services, [this](const std::string& text) { pane = text; }};

    void press(std::uint32_t id, std::uint32_t message = kHotkeyNotice)
    {
        bool handled = false;
        ApplicationEvents1Message({message, id}, handled, fields, commands, services);
        EXPECT_FALSE(handled);
    }
};

} // namespace

TEST_F(DispatcherTest, TargetIdsOpenTheirFieldsCurrentText)
{
    const std::pair<std::uint32_t, const char*> rows[] = {
        {15, "Edit1"}, {31, "Edit2"}, {47, "Edit3"}, {63, "Edit4"}, {79, "Edit5"},   {95, "Edit6"},
        {111, "Edit7"}, {127, "Edit8"}, {335, "Edit9"}, {351, "Edit10"}, {367, "Edit11"},
    };
    for (const auto& [id, edit] : rows)
        fields.texts[edit] = std::string("target of ") + edit;
    for (const auto& [id, edit] : rows) {
        services.calls.clear();
        press(id);
        EXPECT_EQ(services.calls,
                  std::vector<std::string>{std::string("open target of ") + edit + "|open|1"})
            << id;
    }
}

TEST_F(DispatcherTest, TargetTextGoesUnchangedAndEmptyOpensNothing)
{
    fields.texts["Edit6"] = "   ";
    press(95);
    fields.texts["Edit1"] = "";
    press(15);
    fields.texts["Edit9"] = " /path with blanks/prog ; rm -rf x ";
    press(335);
    EXPECT_EQ(services.calls, (std::vector<std::string>{
                                  "open    |open|1", "open  /path with blanks/prog ; rm -rf x |open|1"}));
}

TEST_F(DispatcherTest, CommandIdsRunTheirCommandAndOpenNothing)
{
    fields.texts["Edit1"] = "must not open";
    const std::pair<std::uint32_t, std::vector<std::string>> rows[] = {
        {143, {"layout 0 0"}},
        {159, {"screensaver"}},
        {271, {"privilege SeShutdownPrivilege", "exit 17"}},
        {287, {"desktop sliv.scf"}},
        {303, {"mci Set cdaudio door open wait"}},
        {319, {"box Plivona (информация)|" + AuthorInfoBoxText()}},
    };
    for (const auto& [id, expected] : rows) {
        services.calls.clear();
        press(id);
        EXPECT_EQ(services.calls, expected) << id;
    }
}

TEST_F(DispatcherTest, UnknownIdsAndOtherMessagesDoNothing)
{
    for (const char* edit : {"Edit1", "Edit5", "Edit9"})
        fields.texts[edit] = "x";
    for (std::uint32_t id : {0u, 1u, 14u, 16u, 160u, 255u, 270u, 320u, 383u, 0xFFFFFFFFu, 0x1000Fu})
        press(id);
    press(15, 0x0100); // a key message, not a hotkey notice
    press(319, 0x0311);
    EXPECT_TRUE(services.calls.empty());
    EXPECT_EQ(pane, "intro");
}

TEST_F(DispatcherTest, CdDoorAlternatesWhateverTheDriveDid)
{
    EXPECT_TRUE(commands.cdDoorClosed());
    for (int i = 0; i < 3; ++i)
        press(303);
    EXPECT_EQ(services.calls, (std::vector<std::string>{"mci Set cdaudio door open wait",
                                                        "mci Set cdaudio door closed wait",
                                                        "mci Set cdaudio door open wait"}));
    EXPECT_FALSE(commands.cdDoorClosed());
}

TEST_F(DispatcherTest, AuthorInfoFillsThePaneOnlyAfterTheBoxIsClosed)
{
    std::string paneWhileOpen;
    services.whileBoxOpen = [&](const FakeServices::Box& box) {
        paneWhileOpen = pane;
        EXPECT_EQ(box.owner, BoxOwner::Application);
        EXPECT_EQ(box.icon, BoxIcon::Information);
    };
    press(319);
    EXPECT_EQ(paneWhileOpen, "intro");
    EXPECT_EQ(pane, AuthorInfoPaneText());
    EXPECT_NE(AuthorInfoBoxText(), AuthorInfoPaneText());
}

TEST_F(DispatcherTest, PressesWhileABoxIsOpenAreDropped)
{
    services.setNoticeHandler([this](std::uint32_t message, std::uint32_t id) { press(id, message); });
    fields.texts["Edit5"] = "/tmp";
    services.whileBoxOpen = [this](const FakeServices::Box&) {
        EXPECT_TRUE(services.messageBoxOpen());
        services.deliverHotkey(79);
    };
    services.deliverHotkey(319); // opens the information box; 79 arrives meanwhile
    EXPECT_FALSE(services.messageBoxOpen());
    EXPECT_TRUE(services.callsStartingWith("open").empty());
    services.deliverHotkey(79); // after the box a press works again
    EXPECT_EQ(services.callsStartingWith("open"), std::vector<std::string>{"open /tmp|open|1"});
}
