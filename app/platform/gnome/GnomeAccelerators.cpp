/*
 * Turns what gsettings prints into modifier masks and virtual-key codes. ParseGsettingsListing
 * cuts a listing into lines, GsettingsStrings pulls the quoted texts out of each value, and
 * ParseGnomeAccelerator reads a text through ModifierOf and KeyOf. What fails at one of these
 * steps drops out without an error, so one odd binding does not cost the others. Nothing is kept
 * between calls.
 */
#include "app/platform/gnome/GnomeAccelerators.h"

#include "app/platform/Services.h"
#include "bindings/KeyNames.h"

#include <utility>

namespace plivona {
namespace {

// Folds ASCII letters alone, whatever the locale; other bytes pass unchanged.
std::string Lower(std::string_view text)
{
    std::string lower;
    lower.reserve(text.size());
    for (char c : text)
        lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return lower;
}

// The program's modifier for a GTK modifier name (lower case), 0 for one it
// does not have, nothing for a name that is no modifier at all.
std::optional<unsigned> ModifierOf(const std::string& name)
{
    static constexpr std::pair<std::string_view, unsigned> kModifiers[] = {
        {"control", kModControl}, {"ctrl", kModControl}, {"ctl", kModControl},
        {"primary", kModControl}, {"alt", kModAlt},      {"mod1", kModAlt},
        {"shift", kModShift},     {"shft", kModShift},   {"super", 0},
        {"meta", 0},              {"hyper", 0},          {"mod2", 0},
        {"mod3", 0},              {"mod4", 0},           {"mod5", 0},
        {"release", 0},
    };
    for (const auto& [modifier, mask] : kModifiers)
        if (name == modifier)
            return mask;
    return std::nullopt;
}

// The virtual-key code of a keysym name (lower case) of the key table.
std::optional<int> KeyOf(const std::string& name)
{
    // A letter's code is its upper-case ASCII value: "k" gives 75.
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z')
        return name[0] - 'a' + 'A';
    // A lone "f" was taken as a letter above. No name in kKeys starts with "f", so a non-digit
    // here can end the search at once.
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f') {
        int number = 0;
        for (std::size_t i = 1; i < name.size(); ++i) {
            if (name[i] < '0' || name[i] > '9')
                return std::nullopt;
            number = number * 10 + (name[i] - '0');
        }
        // "f4" gives 111 + 4 = 115; "f0" and "f13" are refused.
        if (number >= 1 && number <= 12)
            return 111 + number;
        return std::nullopt;
    }
    static constexpr std::pair<std::string_view, int> kKeys[] = {
        {"return", 13},    {"escape", 27},    {"shift_l", 16}, {"shift_r", 16},
        {"control_l", 17}, {"control_r", 17}, {"alt_l", 18},   {"alt_r", 18},
    };
    for (const auto& [key, vk] : kKeys)
        if (name == key)
            return vk;
    return std::nullopt;
}

} // namespace

std::optional<GnomeCombination> ParseGnomeAccelerator(std::string_view accelerator)
{
    unsigned modifiers = 0;
    std::string_view rest = accelerator;
    while (!rest.empty() && rest.front() == '<') {
        const std::size_t close = rest.find('>');
        if (close == std::string_view::npos)
            return std::nullopt;
        const std::optional<unsigned> mask = ModifierOf(Lower(rest.substr(1, close - 1)));
        if (!mask)
            return std::nullopt;
        if (*mask == 0)
            return std::nullopt; // a modifier the program has not
        // A modifier named twice leaves the mask as it was. "<Primary><Shift>k" gives 2 | 4 = 6,
        // with key 75.
        modifiers |= *mask;
        rest.remove_prefix(close + 1);
    }
    // Modifiers with no key after them, such as "<Alt>".
    if (rest.empty())
        return std::nullopt;
    const std::optional<int> vk = KeyOf(Lower(rest));
    if (!vk || !IsKeyCode(*vk))
        return std::nullopt;
    return GnomeCombination{modifiers, *vk};
}

std::vector<GnomeBinding> ParseGsettingsListing(std::string_view listing)
{
    std::vector<GnomeBinding> bindings;
    std::size_t start = 0;
    while (start < listing.size()) {
        std::size_t end = listing.find('\n', start);
        if (end == std::string_view::npos)
            end = listing.size();
        const std::string_view line = listing.substr(start, end - start);
        // After a last line without a newline this is one past the size, which ends the loop.
        start = end + 1;
        const std::size_t first = line.find(' ');
        if (first == std::string_view::npos)
            continue;
        // The value is all that follows the second space, so the spaces inside a list stay in it.
        const std::size_t second = line.find(' ', first + 1);
        if (second == std::string_view::npos)
            continue;
        const std::string schema(line.substr(0, first));
        const std::string key(line.substr(first + 1, second - first - 1));
        // A key with two usable accelerators gives two bindings of the same schema and key;
        // duplicates are kept.
        for (const std::string& text : GsettingsStrings(line.substr(second + 1)))
            if (const auto combination = ParseGnomeAccelerator(text))
                bindings.push_back({schema, key, *combination});
    }
    return bindings;
}

std::vector<std::string> GsettingsStrings(std::string_view value)
{
    std::vector<std::string> texts;
    // Refuses "@as []", numbers and booleans by their first character; a leading blank would be
    // refused too, so the value must start right at its bracket or quote.
    if (value.empty() || (value.front() != '[' && value.front() != '\''))
        return texts;
    while (true) {
        const std::size_t open = value.find('\'');
        if (open == std::string_view::npos)
            break;
        const std::size_t close = value.find('\'', open + 1);
        // An unpaired quote ends the search, and the texts found before it are kept.
        if (close == std::string_view::npos)
            break;
        texts.emplace_back(value.substr(open + 1, close - open - 1));
        value.remove_prefix(close + 1);
    }
    return texts;
}

} // namespace plivona
