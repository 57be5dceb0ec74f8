/*
 * Looks names up by linear search in two constant tables, one for modifiers and one for keys, with
 * the letters handled by range instead of entries.
 */
#include "bindings/KeyNames.h"

#include <array>
#include <utility>

namespace plivona {
namespace {

// Combined masks are sums, such as Shift+Ctrl = 4 + 2 = 6. Two spellings share 6, which works
// because the search goes by name.
constexpr std::array<std::pair<std::string_view, int>, 8> kModifierTable{{
    {"Нет", 0},
    {"Alt", 1},
    {"Ctrl", 2},
    {"Alt+Ctrl", 3},
    {"Shift", 4},
    {"Shift+Alt", 5},
    {"Shift+Ctrl", 6},
    {"Shift+Ctr", 6},
}};

// Letters are absent here, so a change to their range must be made in both functions below.
constexpr std::array<std::pair<std::string_view, int>, 18> kKeyTableNamed{{
    {"F1", 112}, {"F2", 113}, {"F3", 114}, {"F4", 115}, {"F5", 116}, {"F6", 117},
    {"F7", 118}, {"F8", 119}, {"F9", 120}, {"F10", 121}, {"F11", 122}, {"F12", 123},
    {"Нет", 0}, {"Enter", 13}, {"Shift", 16}, {"Ctrl", 17}, {"Alt", 18}, {"Esc", 27},
}};

} // namespace

int KeyNameToCode(std::string_view name, int kind)
{
    if (kind == kModifierName) {
        for (const auto& [entry, code] : kModifierTable)
            if (entry == name)
                return code;
        return kUnknownCode;
    }
    if (kind == kKeyName) {
        // "A" to "Z": the code of the letter itself.
        if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z')
            return name[0];
        for (const auto& [entry, code] : kKeyTableNamed)
            if (entry == name)
                return code;
        return kUnknownCode;
    }
    return kUnknownCode;
}

bool IsKeyCode(int code)
{
    if (code >= 'A' && code <= 'Z')
        return true;
    // Zero is skipped because it belongs to "Нет", which is in the table but is no key.
    for (const auto& [entry, entryCode] : kKeyTableNamed)
        if (entryCode == code && entryCode != 0)
            return true;
    return false;
}

} // namespace plivona
