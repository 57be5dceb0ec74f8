// Names of modifiers and keys to the codes of the system's hotkey
// registration.
#pragma once

#include <string_view>

namespace plivona {

enum KeyNameKind { kModifierName = 1, kKeyName = 2 };

// The code returned for a name its table does not hold.  It is neither 0
// (which would mean "no modifier" or, for a key, could be grabbed as "any
// key") nor a code any backend accepts: backends refuse modifier masks
// outside 0..7 and key codes outside 1..254, so such a binding is reported
// as refused.
constexpr int kUnknownCode = -1;

// The modifier mask (kind 1: Alt 1, Ctrl 2, Shift 4, added) or the Windows
// virtual-key code (kind 2) of `name`.  Names match only as whole, exact,
// case-sensitive texts of their own table.
int KeyNameToCode(std::string_view name, int kind);

// Whether `code` is the code of a key of the key table (a real key: "Нет"
// and unknown names are not).  The hotkey backends accept these keys only.
bool IsKeyCode(int code);

// Whether the codes are those of "Нет" and "Нет": no modifier and no key, a
// binding with no combination at all (a checked command whose fields both
// read "Нет").  The hotkey backends accept it and register nothing for it,
// so no key press ever reaches it.
constexpr bool IsNoCombination(unsigned modifiers, int vk)
{
    return modifiers == 0 && vk == 0;
}

} // namespace plivona
