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
