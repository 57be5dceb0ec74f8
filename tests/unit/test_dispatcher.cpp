/*
 * Drives the dispatcher with hotkey messages and checks what it asks of the system. A press goes
 * through ApplicationEvents1Message, which finds the slot by id and either opens the text of its
 * target field or runs a standard command; FakeServices records the resulting calls as strings.
 * The fixture links the fields, the commands and the author pane, so a test sees all effects of a
 * press. The last tests cover what happens while a message box is open.
 */
#include "actions/Dispatcher.h"
#include "app/platform/fake/FakeServices.h"
#include "MapFields.h"

#include <gtest/gtest.h>

using namespace plivona;
using plivona::test::MapFields;

namespace {

// The HotkeyId of the slot whose target is `field`, or whose action is `action`.
std::uint32_t IdOf(std::string_view field)
{
    for (const auto& slot : kSlots)
        if (slot.targetField == field)
            return static_cast<std::uint32_t>(slot.hotkeyId);
    // The helper returns a value, so it cannot use a fatal assertion. It records a failure and
    // gives 0, an id that no slot has.
    ADD_FAILURE() << "no slot for " << field;
    return 0;
}
// Gives the first slot with the action, so it suits commands, which have one slot each, but not
// OpenTarget, which eleven slots share.
std::uint32_t IdOf(Action action)
{
    for (const auto& slot : kSlots)
        if (slot.action == action)
            return static_cast<std::uint32_t>(slot.hotkeyId);
    ADD_FAILURE() << "no slot runs action " << static_cast<int>(action);
    return 0;
}

struct DispatcherTest : testing::Test {
    FakeServices services;
    MapFields fields;
    std::string pane = "intro";
    // commands refers to services and its callback writes pane, so both are declared before it and
    // outlive it.
    StandardCommands commands{services, [this](const std::string& text) { pane = text; }};

    void press(std::uint32_t id, std::uint32_t message = kHotkeyNotice)
    {
        // The dispatcher must leave handled false for every message, whether or not it acted on
        // it.
        bool handled = false;
        ApplicationEvents1Message({message, id}, handled, fields, commands, services);
        EXPECT_FALSE(handled);
    }
};

} // namespace

TEST_F(DispatcherTest, EveryTargetIdOpensItsOwnFieldsCurrentText)
{
    // Each launch and open field holds a text of its own, so a press that
    // read another slot's field would open the wrong one.
    int targets = 0;
    for (const auto& slot : kSlots)
        if (slot.action == Action::OpenTarget)
            fields.texts[std::string(slot.targetField)] = "target of " + std::string(slot.targetField);
    for (const auto& slot : kSlots) {
        if (slot.action != Action::OpenTarget)
            continue;
        ++targets;
        // Clearing the log before each press makes the comparison cover this press alone, so an
        // extra call would fail too.
        services.calls.clear();
        press(static_cast<std::uint32_t>(slot.hotkeyId));
        EXPECT_EQ(services.calls,
                  std::vector<std::string>{"open target of " + std::string(slot.targetField) + "|open|1"})
            << slot.hotkeyId;
    }
    EXPECT_EQ(targets, 11); // five launch and six open bindings
}

TEST_F(DispatcherTest, TargetTextGoesUnchangedAndEmptyOpensNothing)
{
    // Blanks are a target like any other text and are passed on untrimmed; only the empty text is
    // skipped. Three presses therefore leave two calls.
    fields.texts["Edit6"] = "   ";
    press(IdOf("Edit6"));
    fields.texts["Edit1"] = "";
    press(IdOf("Edit1"));
    fields.texts["Edit9"] = " /path with blanks/prog ; rm -rf x ";
    press(IdOf("Edit9"));
    EXPECT_EQ(services.calls, (std::vector<std::string>{
                                  "open    |open|1", "open  /path with blanks/prog ; rm -rf x |open|1"}));
}

TEST_F(DispatcherTest, CommandIdsRunTheirCommandAndOpenNothing)
{
    // Every target field is filled, so a command that also opened something would leave an extra
    // entry in the log.
    for (const auto& slot : kSlots)
        if (slot.action == Action::OpenTarget)
            fields.texts[std::string(slot.targetField)] = "must not open";
    const std::pair<Action, std::vector<std::string>> rows[] = {
        {Action::ChangeKeyboardLayout, {"layout 0 0"}},
        {Action::StartScreenSaver, {"screensaver"}},
        {Action::ShutDownComputer, {"privilege SeShutdownPrivilege", "exit 17"}},
        {Action::MinimizeAllWindows, {"desktop sliv.scf"}},
        {Action::ToggleCdDoor, {"mci Set cdaudio door open wait"}},
        {Action::ShowAuthorInfo, {"box Plivona (информация)|" + AuthorInfoBoxText()}},
    };
    for (const auto& [action, expected] : rows) {
        services.calls.clear();
        press(IdOf(action));
        EXPECT_EQ(services.calls, expected) << static_cast<int>(action);
    }
}

TEST_F(DispatcherTest, UnknownIdsAndOtherMessagesDoNothing)
{
    for (const char* edit : {"Edit1", "Edit5", "Edit9"})
        fields.texts[edit] = "x";
    // The ids sit close to real ones: 14 and 16 surround 15, 160 follows 159, and 383 is 367 + 16.
    // 0x1000F has 15 in its low 16 bits, so cutting the id to 16 bits would wrongly find the first
    // slot.
    for (std::uint32_t id : {0u, 1u, 14u, 16u, 160u, 255u, 270u, 320u, 383u, 0xFFFFFFFFu, 0x1000Fu})
        press(id);
    // Known ids under other message numbers must do nothing: the message is checked as well as the
    // id.
    press(IdOf("Edit1"), 0x0100); // a key message, not a hotkey notice
    press(kInfoHotkeyId, 0x0311);
    EXPECT_TRUE(services.calls.empty());
    EXPECT_EQ(pane, "intro");
}

TEST_F(DispatcherTest, CdDoorAlternatesWhateverTheDriveDid)
{
    // The door counts as closed at the start, so three presses ask for open, closed and open, and
    // end with it counted as open.
    EXPECT_TRUE(commands.cdDoorClosed());
    for (int i = 0; i < 3; ++i)
        press(IdOf(Action::ToggleCdDoor));
    EXPECT_EQ(services.calls, (std::vector<std::string>{"mci Set cdaudio door open wait",
                                                        "mci Set cdaudio door closed wait",
                                                        "mci Set cdaudio door open wait"}));
    EXPECT_FALSE(commands.cdDoorClosed());
}

TEST_F(DispatcherTest, AuthorInfoFillsThePaneOnlyAfterTheBoxIsClosed)
{
    std::string paneWhileOpen;
    // The callback runs while the box is showing, which makes the order visible: the pane still
    // holds its old text at that moment.
    services.whileBoxOpen = [&](const FakeServices::Box& box) {
        paneWhileOpen = pane;
        EXPECT_EQ(box.owner, BoxOwner::Application);
        EXPECT_EQ(box.icon, BoxIcon::Information);
    };
    press(kInfoHotkeyId);
    EXPECT_EQ(paneWhileOpen, "intro");
    EXPECT_EQ(pane, AuthorInfoPaneText());
    EXPECT_NE(AuthorInfoBoxText(), AuthorInfoPaneText());
}

TEST_F(DispatcherTest, PressesWhileABoxIsOpenAreDropped)
{
    // Hotkeys delivered by the fake now reach the dispatcher through press, as the event loop
    // would bring them.
    services.setNoticeHandler([this](std::uint32_t message, std::uint32_t id) { press(id, message); });
    fields.texts["Edit5"] = "/tmp";
    services.whileBoxOpen = [this](const FakeServices::Box&) {
        EXPECT_TRUE(services.messageBoxOpen());
        services.deliverHotkey(IdOf("Edit5"));
    };
    services.deliverHotkey(kInfoHotkeyId); // opens the information box; Edit5's press arrives meanwhile
    EXPECT_FALSE(services.messageBoxOpen());
    // The press is lost and not queued: nothing has been opened even after the box has closed.
    EXPECT_TRUE(services.callsStartingWith("open").empty());
    services.deliverHotkey(IdOf("Edit5")); // after the box a press works again
    EXPECT_EQ(services.callsStartingWith("open"), std::vector<std::string>{"open /tmp|open|1"});
}
