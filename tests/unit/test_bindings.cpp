/*
 * Pins down the static data behind the bindings: the hotkey ids and their order, the lookups by id
 * and by section and index, the name lists offered for choice, and the translation of a name into
 * a key or modifier code. The expected ids and codes are written out as numbers, so a reordered
 * table row or a changed code fails here. The last test ties the lists to the translation: a name
 * that can be chosen must have a code.
 */
#include "bindings/BindingTable.h"
#include "bindings/KeyNames.h"

#include <gtest/gtest.h>


using namespace plivona;

// The unknown code is neither "no key" nor anything a backend accepts.
static_assert(kUnknownCode != 0 && (kUnknownCode < 1 || kUnknownCode > 254));

TEST(BindingTable, IdsFollowTheTwoRunsInRegistrationOrder)
{
    // The first run has ten ids from 15 to 15 + 16 * 9 = 159. The second has seven, from 271 to
    // 271 + 16 * 6 = 367.
    for (int n = 0; n < 10; ++n)
        EXPECT_EQ(kSlots[n].hotkeyId, 15 + 16 * n);
    for (int n = 0; n < 7; ++n)
        EXPECT_EQ(kSlots[10 + n].hotkeyId, 271 + 16 * n);
    // Position 13 is n = 3 of the second run, so the information hotkey has id 271 + 48 = 319.
    EXPECT_EQ(kSlots[13].section, Section::Info);
    EXPECT_EQ(kSlots[13].hotkeyId, kInfoHotkeyId);
    // The last rows of three pages are registered after the InfoHotkey.
    EXPECT_EQ(SlotById(335), SlotAt(Section::Launch, 5));
    EXPECT_EQ(SlotById(351), SlotAt(Section::Open, 5));
    EXPECT_EQ(SlotById(367), SlotAt(Section::Open, 6));
    // 160 is one past the end of the first run, and 0 belongs to no slot; both must give null and
    // not a neighbouring slot.
    EXPECT_EQ(SlotById(160), nullptr);
    EXPECT_EQ(SlotById(0), nullptr);
}

TEST(BindingTable, SectionsHoldTheirIndexesOnce)
{
    for (auto [section, count] : {std::pair{Section::Launch, 5}, std::pair{Section::Command, 5},
                                  std::pair{Section::Open, 6}}) {
        for (int index = 1; index <= count; ++index)
            EXPECT_NE(SlotAt(section, index), nullptr);
        // Indexes start at 1, so count + 1 is the first one past the end of the section.
        EXPECT_EQ(SlotAt(section, count + 1), nullptr);
    }
}

TEST(NameLists, ShortListIsTheModifierListWithoutAlt)
{
    // The filter keeps the order of the full list, so the comparison checks the order of the short
    // list as well as its names.
    std::vector<std::string_view> withoutAlt;
    for (auto name : kModifierList)
        if (name != "Alt")
            withoutAlt.push_back(name);
    EXPECT_EQ(withoutAlt, std::vector<std::string_view>(kShortModifierList.begin(),
                                                        kShortModifierList.end()));
    EXPECT_EQ(kKeyList.front(), "Нет");
    EXPECT_EQ(kKeyList[26], "Z");
    EXPECT_EQ(kKeyList.back(), "F12");
}

TEST(KeyNameToCode, NamesInTheirOwnTable)
{
    struct Case {
        const char* name;
        int kind;
        int code;
    };
    // The kind picks the table: 1 for modifiers, 2 for keys. Alt is therefore 1 as a modifier but
    // 18 as a key. Combined modifiers add up, as in Shift+Ctrl = 4 + 2 = 6, and the spelling
    // "Shift+Ctr" gives the same 6.
    const Case cases[] = {
        {"Нет", 1, 0},       {"Нет", 2, 0},         {"Alt", 1, 1},       {"Alt", 2, 18},
        {"Ctrl", 1, 2},      {"Ctrl", 2, 17},       {"Shift", 1, 4},     {"Shift", 2, 16},
        {"Alt+Ctrl", 1, 3},  {"Shift+Alt", 1, 5},   {"Shift+Ctr", 1, 6}, {"Shift+Ctrl", 1, 6},
        {"A", 2, 65},        {"M", 2, 77},          {"Z", 2, 90},        {"F1", 2, 112},
        {"F10", 2, 121},     {"F12", 2, 123},       {"Enter", 2, 13},    {"Esc", 2, 27},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeyNameToCode(c.name, c.kind), c.code) << c.name << " kind " << c.kind;
}

TEST(KeyNameToCode, LookalikesAndOtherTablesMatchNothing)
{
    struct Case {
        const char* name;
        int kind;
    };
    // Matching is exact: case, blanks and the order of the parts count, a key name is unknown as a
    // modifier, and kind 3 has no table at all.
    const Case cases[] = {
        {"a", 2},      {"f5", 2},       {"нет", 1},      {"нет", 2},       {"A ", 2},
        {" A", 2},     {"F13", 2},      {"F0", 2},       {"F1 ", 2},         {"AB", 2},
        {"", 1},       {"", 2},         {"A", 1},        {"F1", 1},        {"Enter", 1},
        {"Alt+Ctrl", 2}, {"Shift+Ctr", 2}, {"Shift+Ct", 1}, {"Ctrl+Shift", 1}, {"Alt", 3},
    };
    for (const auto& c : cases) {
        const int code = KeyNameToCode(c.name, c.kind);
        EXPECT_EQ(code, kUnknownCode) << "'" << c.name << "' kind " << c.kind;
    }
}

TEST(KeyNameToCode, EveryOfferedNameTranslates)
{
    for (auto name : kModifierList)
        EXPECT_NE(KeyNameToCode(name, kModifierName), kUnknownCode) << name;
    for (auto name : kKeyList)
        EXPECT_NE(KeyNameToCode(name, kKeyName), kUnknownCode) << name;
}
