// GNOME's own key bindings, as its settings schemas list them, in the
// program's terms (modifier mask Alt 1, Ctrl 2, Shift 4, and a virtual-key
// code of the key table), so that a combination GNOME itself holds (Mutter's
// Alt+F4) is refused rather than bound and never delivered.  Pure rules.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plivona {

struct GnomeCombination {
    unsigned modifiers;
    int vk;
    bool operator==(const GnomeCombination&) const = default;
};

// The combination of a GTK accelerator ("<Alt>F4", "<Primary><Shift>k",
// "<Control><Alt>Return").  Nothing where no combination of the program
// can be the same: a modifier it does not have (<Super>, <Meta>, <Hyper>,
// <Mod4>...), a key outside its key table, an empty or malformed text.
// Modifier and key names match in any letter case.
std::optional<GnomeCombination> ParseGnomeAccelerator(std::string_view accelerator);

// One binding GNOME holds: the schema and key that hold it, and the
// combination.
struct GnomeBinding {
    std::string schema;
    std::string key;
    GnomeCombination combination;
};

// The bindings of a `gsettings list-recursively SCHEMA` listing: one line
// per key, "schema key value", the value a list of accelerators
// (['<Alt>F4', '<Super>Up']), an empty one (@as []) or one accelerator
// ('<Super>l').  Lines that are not such keys, and accelerators no
// combination of the program can match, are left out.
std::vector<GnomeBinding> ParseGsettingsListing(std::string_view listing);

// The texts of a gsettings value that is a list of strings
// (['/a/', '/b/']), an empty one (@as []) or one string ('/a/').
std::vector<std::string> GsettingsStrings(std::string_view value);

} // namespace plivona
