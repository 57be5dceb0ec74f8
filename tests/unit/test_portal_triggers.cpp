// The desktop portal's trigger text for the combinations a user can choose.
#include "app/platform/portal/PortalTriggers.h"

#include "app/platform/Services.h"
#include "bindings/BindingTable.h"
#include "bindings/KeyNames.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace plivona;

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

TEST(PortalTrigger, EveryOfferedKeyHasItsOwnTrigger)
{
    std::set<std::string> seen;
    for (auto name : kKeyList) {
        if (name == kNone)
            continue;
        const auto trigger = PortalTrigger(kModControl, KeyNameToCode(name, kKeyName));
        ASSERT_TRUE(trigger.has_value()) << name;
        EXPECT_TRUE(seen.insert(*trigger).second) << name << " shares " << *trigger;
    }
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
    EXPECT_EQ(PortalTrigger(8, 'K'), std::nullopt);
    EXPECT_EQ(PortalTrigger(kModControl, 'a'), std::nullopt);
    EXPECT_EQ(PortalTrigger(kModControl, 124), std::nullopt); // F13
}

TEST(PortalShortcutId, EveryBindingRoundTripsAndForeignIdsAreNotOurs)
{
    std::set<std::string> descriptions;
    for (const auto& slot : kSlots) {
        const std::string id = PortalShortcutId(slot.hotkeyId, "CTRL+ALT+K");
        EXPECT_EQ(HotkeyIdOfShortcut(id), slot.hotkeyId) << id;
        EXPECT_TRUE(descriptions.insert(PortalDescription(slot.hotkeyId)).second) << id;
    }
    EXPECT_EQ(PortalDescription(kInfoHotkeyId), "Информация");
    EXPECT_EQ(PortalDescription(SlotAt(Section::Open, 6)->hotkeyId),
              "Открытие папок и интернет страниц, индекс 6");
    EXPECT_EQ(HotkeyIdOfShortcut("hotkey-15"), 15);
    for (const char* foreign :
         {"hotkey-16-F5", "hotkey-", "hotkey-15x-F5", "other-15-F5", "hotkey--15", "hotkey-+15", ""})
        EXPECT_EQ(HotkeyIdOfShortcut(foreign), std::nullopt) << foreign;
}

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
    };
    for (const auto& c : cases)
        EXPECT_EQ(SameTrigger(c.requested, c.described), c.same) << c.requested << " / " << c.described;
}
