/*
 * Reads the window manager's key combinations out of two text forms, KDE's shortcut file and a
 * listing of xfwm4 settings. Both are walked line by line, and each key text ends up in
 * ParseGnomeAccelerator, Qt's spelling being rewritten as a GTK accelerator first. Texts that do
 * not parse are left out, so one odd entry does not cost the others.
 */
#include "app/platform/xdesktop/WindowManagerKeyText.h"

#include <string>
#include <utility>

namespace plivona {

namespace {

// Returns a view into the same text, without copying. The carriage return is stripped too, so
// files with CRLF line ends compare equal.
std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// Calls `line` for each line of `text`.
template <class Line>
void EachLine(std::string_view text, Line line)
{
    // A newline at the very end adds no empty last line, while blank lines in between are passed
    // on as empty views.
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        line(text.substr(0, end));
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
}

} // namespace

// Moves modifiers one by one from the front of the text into the accelerator; what is left is the
// key. "Ctrl+Alt+Esc" becomes "<Control><Alt>Escape".
std::optional<GnomeCombination> ParseQtKeyText(std::string_view text)
{
    text = Trimmed(text);
    if (text.empty())
        return std::nullopt;
    // The GTK accelerator of the same key: Qt's modifier and key names
    // where they differ from the keysym names.
    static constexpr std::pair<std::string_view, std::string_view> kModifiers[] = {
        {"Ctrl", "<Control>"}, {"Alt", "<Alt>"}, {"Shift", "<Shift>"}, {"Meta", "<Super>"}};
    static constexpr std::pair<std::string_view, std::string_view> kKeys[] = {{"Esc", "Escape"}};
    std::string accelerator;
    std::size_t plus;
    // A lone "+" is the key itself, as in "Ctrl++".
    while ((plus = text.find('+', 1)) != std::string_view::npos) {
        const std::string_view name = text.substr(0, plus);
        bool known = false;
        for (const auto& [qt, gtk] : kModifiers)
            if (name == qt) {
                accelerator += gtk;
                known = true;
            }
        // An unknown modifier rejects the whole text: leaving it out would report a different
        // combination as held.
        if (!known)
            return std::nullopt;
        text.remove_prefix(plus + 1);
    }
    std::string_view key = text;
    for (const auto& [qt, gtk] : kKeys)
        if (key == qt)
            key = gtk;
    accelerator += key;
    return ParseGnomeAccelerator(accelerator);
}

std::vector<GnomeCombination> ParseKdeShortcuts(std::string_view file, std::string_view group)
{
    std::vector<GnomeCombination> held;
    const std::string header = "[" + std::string(group) + "]";
    bool inGroup = false;
    EachLine(file, [&](std::string_view line) {
        line = Trimmed(line);
        if (!line.empty() && line.front() == '[') {
            // The whole header line must match, so a nested group such as "[kwin][x]" ends
            // "[kwin]" instead of continuing it.
            inGroup = line == header;
            return;
        }
        const std::size_t equals = line.find('=');
        if (!inGroup || equals == std::string_view::npos || line.substr(0, equals) == "_k_friendly_name")
            return;
        std::string_view active = line.substr(equals + 1);
        // Only the first comma-separated field counts. From "Close=Alt+F4\tMeta+Q,Alt+F4,Close"
        // this leaves "Alt+F4\tMeta+Q", which the loop splits into two combinations.
        active = active.substr(0, active.find(','));
        // KConfig writes the tab between keys as "\t".
        while (!active.empty()) {
            std::size_t tab = active.find("\\t");
            std::size_t width = 2;
            // Whichever separator comes first is used: the written one is two characters wide, a
            // real tab one. npos is the largest value, so a missing separator never wins over one
            // that was found.
            if (const std::size_t raw = active.find('\t'); raw < tab) {
                tab = raw;
                width = 1;
            }
            if (auto combination = ParseQtKeyText(active.substr(0, tab)))
                held.push_back(*combination);
            if (tab == std::string_view::npos)
                break;
            active.remove_prefix(tab + width);
        }
    });
    return held;
}

// Takes a line such as "/xfwm4/custom/<Alt>F4  close_window_key": the accelerator runs to the
// first blank, the action is the trimmed rest.
std::vector<GnomeCombination> ParseXfwmShortcuts(std::string_view listing)
{
    static constexpr std::string_view kPrefix = "/xfwm4/custom/";
    std::vector<GnomeCombination> held;
    EachLine(listing, [&](std::string_view line) {
        // Lines are not trimmed first, so the path must start the line; a shorter line simply
        // compares unequal.
        if (line.substr(0, kPrefix.size()) != kPrefix)
            return;
        line.remove_prefix(kPrefix.size());
        const std::size_t end = line.find_first_of(" \t");
        const std::string_view accelerator = line.substr(0, end);
        const std::string_view action = end == std::string_view::npos ? std::string_view() : Trimmed(line.substr(end));
        // An entry xfwm4 keeps with no action ("empty") holds nothing.
        if (action.empty() || action == "empty")
            return;
        if (auto combination = ParseGnomeAccelerator(accelerator))
            held.push_back(*combination);
    });
    return held;
}

} // namespace plivona
