// The desktop portal's trigger text for the combinations a user can choose.
#include "app/platform/portal/PortalTriggers.h"

#include "app/platform/Services.h"
#include "bindings/BindingTable.h"
#include "bindings/KeyNames.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace plivona;

// The output order is fixed as CTRL, ALT, SHIFT, whatever order the name has: "Shift+Alt" with Z
// gives ALT+SHIFT+Z.
TEST(PortalTrigger, ModifiersInOrderThenTheKeysSymbol)
{
    const struct {
        const char* modifierName;
        const char* keyName;
        const char* trigger;
    } cases[] = {
        {"Alt+Ctrl", "K", "CTRL+ALT+K"},
        {"Shift", "F5", "SHIFT+F5"},
        {"Shift+Alt", "Z", "ALT+SHIFT+Z"},
        {"Shift+Ctr", "F12", "CTRL+SHIFT+F12"},
        {"Ctrl", "A", "CTRL+A"},
        {"Alt", "F1", "ALT+F1"},
        {"Нет", "F10", "F10"},
        {"Ctrl", "Esc", "CTRL+Escape"},
        {"Alt", "Shift", "ALT+Shift_L"},
        {"Shift", "Ctrl", "SHIFT+Control_L"},
        {"Ctrl", "Alt", "CTRL+Alt_L"},
    };
    for (const auto& c : cases) {
        // The second argument picks the kind of name, because "Ctrl", "Alt" and "Shift" are names
        // of modifiers and of keys: with "Ctrl" and "Alt" the first becomes a mask and the second
        // the key Alt_L.
        const int modifiers = KeyNameToCode(c.modifierName, kModifierName);
        const int key = KeyNameToCode(c.keyName, kKeyName);
        EXPECT_EQ(PortalTrigger(static_cast<unsigned>(modifiers), key), c.trigger)
            << c.modifierName << " + " << c.keyName;
    }
}

TEST(PortalTrigger, TheInformationHotkey)
{
    EXPECT_EQ(PortalTrigger(kInfoModifiers, kInfoKey), "CTRL+ALT+SHIFT+Return");
}

// Shortcut ids are built from the trigger alone, so two keys with one trigger would also share an
// id.
TEST(PortalTrigger, EveryOfferedKeyHasItsOwnTrigger)
{
    std::set<std::string> seen;
    for (auto name : kKeyList) {
        if (name == kNone)
            continue;
        // The modifier stays fixed so that uniqueness rests on the key.
        const auto trigger = PortalTrigger(kModControl, KeyNameToCode(name, kKeyName));
        ASSERT_TRUE(trigger.has_value()) << name;
        EXPECT_TRUE(seen.insert(*trigger).second) << name << " shares " << *trigger;
    }
    // Here only the mask varies; a name without a usable mask would give no trigger.
    for (auto name : kModifierList) {
        const int mask = KeyNameToCode(name, kModifierName);
        EXPECT_TRUE(PortalTrigger(static_cast<unsigned>(mask), 'Q').has_value()) << name;
    }
}

TEST(PortalTrigger, NothingForNoCombinationOrCodesOutsideTheTable)
{
    EXPECT_EQ(PortalTrigger(0, 0), std::nullopt);
    EXPECT_EQ(PortalTrigger(kModControl, 0), std::nullopt);
    EXPECT_EQ(PortalTrigger(kModControl, kUnknownCode), std::nullopt);
    EXPECT_EQ(PortalTrigger(kUnknownCode, 'K'), std::nullopt);
    // Masks end at 7 (Alt 1, Ctrl 2, Shift 4), so 8 is the first one outside.
    EXPECT_EQ(PortalTrigger(8, 'K'), std::nullopt);
    // Letter keys have the upper-case codes 65 to 90; 'a' is 97.
    EXPECT_EQ(PortalTrigger(kModControl, 'a'), std::nullopt);
    EXPECT_EQ(PortalTrigger(kModControl, 124), std::nullopt); // F13
}

// An id is "hotkey-" followed by the trigger, and TriggerOfShortcut gives the trigger back only in
// the exact spelling of PortalTrigger: a lower-case k, ALT before CTRL, the key F13 or a number in
// between is refused.
TEST(PortalShortcutId, EveryTriggerRoundTripsAndForeignIdsAreNotOurs)
{
    // Counts the hits so that the loop cannot pass by finding no trigger at all.
    int triggers = 0;
    for (unsigned modifiers = 0; modifiers <= 7; ++modifiers)
        for (int vk = 0; vk < 256; ++vk)
            if (const auto trigger = PortalTrigger(modifiers, vk)) {
                ++triggers;
                const std::string id = PortalShortcutId(*trigger);
                EXPECT_EQ(TriggerOfShortcut(id), trigger) << id;
            }
    // More than 319 means at least 320, an average of 40 keys for each of the eight masks.
    EXPECT_GT(triggers, 8 * 40 - 1);
    EXPECT_EQ(PortalShortcutId("CTRL+ALT+K"), "hotkey-CTRL+ALT+K");
    for (const char* foreign : {"hotkey-15-CTRL+ALT+K", "hotkey-", "hotkey-CTRL+ALT+k", "hotkey-ALT+CTRL+K",
                                "hotkey-CTRL+ALT+F13", "other-CTRL+ALT+K", "CTRL+ALT+K", ""})
        EXPECT_EQ(TriggerOfShortcut(foreign), std::nullopt) << foreign;
}

TEST(PortalDescription, EveryBindingHasItsOwn)
{
    // insert reports false for a text already present, so two bindings with one description fail
    // here.
    std::set<std::string> descriptions;
    for (const auto& slot : kSlots)
        EXPECT_TRUE(descriptions.insert(PortalDescription(slot.hotkeyId)).second) << slot.hotkeyId;
    EXPECT_EQ(PortalDescription(kInfoHotkeyId), "Информация");
    EXPECT_EQ(PortalDescription(SlotAt(Section::Open, 6)->hotkeyId),
              "Открытие папок и интернет страниц, индекс 6");
    // An id of no binding still gets one: a desktop refuses a shortcut without.
    EXPECT_EQ(PortalDescription(7), "Plivona 7");
}

// Modifiers are compared as a set and the key by its aliases, without regard to case:
// "Shift+Ctrl+Alt+Enter" matches CTRL+ALT+SHIFT+Return. One modifier more or less, or an empty
// description, is no match. In the accelerator form <Primary> counts as Ctrl, and a tag without
// its closing bracket is refused.
TEST(SameTrigger, TheDesktopsSpellingOfTheTriggerAskedFor)
{
    const struct {
        const char* requested;
        const char* described;
        bool same;
    } cases[] = {
        {"CTRL+ALT+K", "Ctrl+Alt+K", true},
        {"CTRL+ALT+SHIFT+Return", "Ctrl+Alt+Shift+Return", true},
        {"CTRL+ALT+SHIFT+Return", "Shift+Ctrl+Alt+Enter", true},
        {"ALT+Escape", "Alt+Esc", true},
        {"F5", "F5", true},
        {"SHIFT+Control_L", "Shift+Ctrl", true},
        {"CTRL+ALT+K", "", false},           // refused
        {"ALT+F4", "Ctrl+Alt+K", false},     // the key the id had before
        {"CTRL+ALT+K", "Ctrl+K", false},     // a modifier less
        {"CTRL+K", "Ctrl+Alt+K", false},     // a modifier more
        {"CTRL+F1", "Ctrl+F11", false},
        {"CTRL+ALT+K", "Ctrl+Alt+K+", false},
        // GNOME: a word of the user's language, then a GTK accelerator.
        {"CTRL+ALT+K", "Press <Control><Alt>k", true},
        {"CTRL+ALT+SHIFT+Return", "Нажмите <Shift><Control><Alt>Return", true},
        {"CTRL+ALT+K", "Press <Primary><Alt>k", true},
        {"F5", "Press F5", true},
        {"CTRL+ALT+K", "Press <Control><Alt>j", false}, // changed in the approval
        {"CTRL+ALT+K", "Press <Control>k", false},
        {"CTRL+ALT+K", "Press <Control><Alt>", false},
        {"CTRL+ALT+K", "Press <Control<Alt>k", false},
        {"F5", "Press", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SameTrigger(c.requested, c.described), c.same) << c.requested << " / " << c.described;
}

// The answers the desktops really give (measured on KDE Plasma 6.3 and 6.7,
// GNOME 48 and 51): BindShortcuts' response code and shortcuts, and what a
// second session of the program lists.
TEST(BoundAsAsked, WhatEachDesktopAnswers)
{
    using List = std::vector<ListedShortcut>;
    const std::vector<std::string> asked = {"CTRL+ALT+K", "ALT+F4"};
    const List kdeAnswer = {{"hotkey-CTRL+ALT+K", "Ctrl+Alt+K"}, {"hotkey-ALT+F4", "Alt+F4"}};
    const struct {
        const char* desktop;
        unsigned response;
        List bindAnswer;
        List listed;
        std::vector<bool> bound;
    } cases[] = {
        // KDE 6.3 answers with the triggers asked for; the second session
        // shows an empty one for the key KWin keeps.
        {"KDE 6.3", 0, kdeAnswer, {{"hotkey-CTRL+ALT+K", "Ctrl+Alt+K"}, {"hotkey-ALT+F4", ""}}, {true, false}},
        // KDE 6.7 lists both as granted (its registry tells the rest).
        {"KDE 6.7", 0, kdeAnswer, kdeAnswer, {true, true}},
        {"KDE, a shortcut the list leaves out", 0, kdeAnswer, {{"hotkey-CTRL+ALT+K", "Ctrl+Alt+K"}}, {true, false}},
        // GNOME 48 answers 2 with the triggers it gave, GNOME 51 answers 0;
        // neither lists anything in a second session.
        {"GNOME 48", 2, {{"hotkey-CTRL+ALT+K", "Press <Control><Alt>k"}, {"hotkey-ALT+F4", "Press <Alt>F4"}}, {},
         {true, true}},
        {"GNOME 51", 0, {{"hotkey-CTRL+ALT+K", "Press <Control><Alt>k"}, {"hotkey-ALT+F4", "Press <Alt>F4"}}, {},
         {true, true}},
        // The user gave the first one Ctrl+Alt+J in the approval.
        {"GNOME 51, a trigger changed", 0,
         {{"hotkey-CTRL+ALT+K", "Press <Control><Alt>j"}, {"hotkey-ALT+F4", "Press <Alt>F4"}}, {}, {false, true}},
        // A dismissed approval: GNOME 48 answers 2 with no shortcuts; a
        // cancelled request is 1, whatever it carries.
        {"GNOME 48, dismissed", 2, {}, {}, {false, false}},
        {"cancelled", 1, kdeAnswer, kdeAnswer, {false, false}},
        {"an error", 3, kdeAnswer, kdeAnswer, {false, false}},
        // The trigger must be the one of its own id.
        {"ids swapped", 0, {{"hotkey-CTRL+ALT+K", "Alt+F4"}, {"hotkey-ALT+F4", "Ctrl+Alt+K"}}, {}, {false, false}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BoundAsAsked(asked, c.response, c.bindAnswer, c.listed), c.bound) << c.desktop;
}

// What GNOME 48 and 51 answer when the user turned a shortcut off: pressed
// its remove button in the approval dialog, or GNOME keeps it turned off
// (no trigger stored for it) and binds the rest without asking.
TEST(LeftOutOfTheBind, TheShortcutsTheUserTurnedOff)
{
    using List = std::vector<ListedShortcut>;
    const std::vector<std::string> asked = {"CTRL+ALT+K", "CTRL+ALT+SHIFT+Return"};
    const List info = {{"hotkey-CTRL+ALT+SHIFT+Return", "Press <Shift><Control><Alt>Return"}};
    const struct {
        const char* answer;
        unsigned response;
        List bindAnswer;
        std::vector<bool> leftOut;
    } cases[] = {
        {"GNOME 51, the first removed", 0, info, {true, false}},
        {"GNOME 48, the first removed", 2, info, {true, false}},
        // A changed trigger is still there: bound otherwise, not turned off.
        {"the first given another trigger", 0,
         {{"hotkey-CTRL+ALT+K", "Press <Control><Alt>j"}, info[0]}, {false, false}},
        {"all bound", 0, {{"hotkey-CTRL+ALT+K", "Press <Control><Alt>k"}, info[0]}, {false, false}},
        // Nothing listed: a dismissed dialog (GNOME 48 answers 2), or all of
        // them taken out, which GNOME does not tell apart.
        {"none listed", 2, {}, {false, false}},
        {"none listed, 0", 0, {}, {false, false}},
        {"cancelled", 1, info, {false, false}},
        {"an error", 3, info, {false, false}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LeftOutOfTheBind(asked, c.response, c.bindAnswer), c.leftOut) << c.answer;
}

TEST(KdeKeyCode, QtsCodeOfTheCombination)
{
    EXPECT_EQ(KdeKeyCode("ALT+F4"), 0x08000000 | 0x01000033);
    EXPECT_EQ(KdeKeyCode("CTRL+ALT+K"), 0x04000000 | 0x08000000 | 'K');
    EXPECT_EQ(KdeKeyCode("CTRL+ALT+SHIFT+Return"), 0x04000000 | 0x08000000 | 0x02000000 | 0x01000004);
    EXPECT_EQ(KdeKeyCode("F5"), 0x01000034);
    EXPECT_EQ(KdeKeyCode("SHIFT+F12"), 0x02000000 | 0x0100003b);
    EXPECT_EQ(KdeKeyCode("CTRL+Escape"), 0x04000000 | 0x01000000);
    EXPECT_EQ(KdeKeyCode("ALT+Shift_L"), 0x08000000 | 0x01000020);
    EXPECT_EQ(KdeKeyCode("SHIFT+Control_L"), 0x02000000 | 0x01000021);
    EXPECT_EQ(KdeKeyCode("CTRL+Alt_L"), 0x04000000 | 0x01000023);
    EXPECT_EQ(KdeKeyCode("CTRL+ALT+k"), std::nullopt);
    EXPECT_EQ(KdeKeyCode(""), std::nullopt);
}

TEST(HeldOnlyBy, AKeyAnotherComponentOrActionHoldsIsNotTheProgramsShortcut)
{
    const char* app = "org.example.plivona";
    const char* action = "hotkey-CTRL+ALT+K";
    const struct {
        const char* what;
        std::vector<KeyHolder> holders;
        bool only;
    } cases[] = {
        {"the program's own", {{app, action}}, true},
        {"KWin's", {{"kwin", "Window Close"}}, false},
        {"KWin's beside the program's", {{app, action}, {"kwin", "Window Close"}}, false},
        {"another portal client's", {{"org.example.peer", action}}, false},
        {"another shortcut of the program", {{app, "hotkey-CTRL+ALT+J"}}, false},
        {"nobody's", {}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HeldOnlyBy(c.holders, app, action), c.only) << c.what;
}
