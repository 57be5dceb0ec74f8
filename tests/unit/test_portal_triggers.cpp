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
