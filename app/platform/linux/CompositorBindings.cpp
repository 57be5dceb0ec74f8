/*
 * Works out which Wayland compositor runs the session and writes the key binding lines the user
 * can add to its configuration. The kind found by identification selects the file name, the line
 * syntax and the wording of the refusal text. Each binding goes through the portal's trigger
 * spelling, is split into modifiers and key, and is then respelled for the compositor. The
 * functions keep no state and write no file themselves: the caller passes in whether writing
 * succeeded.
 */
#include "app/platform/linux/CompositorBindings.h"

#include "app/platform/HotkeyBackend.h"
#include "app/platform/portal/PortalTriggers.h"

#include <optional>
#include <string_view>

namespace plivona {
namespace {

// The trigger's parts: the modifiers (CTRL, ALT, SHIFT) and the key.
struct Parts {
    // Kept in the order the trigger lists them and in its capitals; each output syntax respells
    // them as it needs.
    std::vector<std::string> modifiers;
    std::string key;
};

// Gives nothing where the portal rules have no trigger for the combination, which makes the caller
// leave that binding out.
std::optional<Parts> PartsOf(const CompositorBinding& binding)
{
    const std::optional<std::string> trigger = PortalTrigger(binding.modifiers, binding.vk);
    if (!trigger)
        return std::nullopt;
    Parts parts;
    std::string_view rest = *trigger;
    // Each round cuts off the text up to the next plus, and what remains after the last one is the
    // key: "CTRL+ALT+K" gives the modifiers CTRL and ALT and the key K.
    for (std::size_t plus; (plus = rest.find('+')) != std::string_view::npos; rest.remove_prefix(plus + 1))
        parts.modifiers.emplace_back(rest.substr(0, plus));
    parts.key = std::string(rest);
    return parts;
}

// "CTRL" -> "Ctrl", as sway and most compositors spell the modifiers.
std::string Capitalised(const std::string& word)
{
    std::string out = word;
    // Starts at the second character, so the first keeps its capital; an empty word passes through
    // unchanged.
    for (std::size_t i = 1; i < out.size(); ++i)
        if (out[i] >= 'A' && out[i] <= 'Z')
            out[i] = static_cast<char>(out[i] - 'A' + 'a');
    return out;
}

// The keysym as sway's bindsym names it: a letter key by its small letter
// (the capital is the shifted keysym, which a press without Shift never
// gives).
std::string SwayKey(const std::string& key)
{
    // Longer key names such as "F5" fail the size test and keep their spelling.
    if (key.size() == 1 && key[0] >= 'A' && key[0] <= 'Z')
        return std::string(1, static_cast<char>(key[0] - 'A' + 'a'));
    return key;
}

std::string Joined(const std::vector<std::string>& words, const std::string& between)
{
    std::string out;
    // The separator goes in only once something has been written, so a single word comes out
    // without one.
    for (const std::string& word : words)
        out += (out.empty() ? "" : between) + word;
    return out;
}

// Looks through a colon-separated list for an entry, ignoring ASCII case. `wanted` must already be
// in small letters, because only the list's side is lowered. An empty `wanted` accepts the first
// entry that is not empty, so ":KDE:x" yields "KDE". `found` may be null and receives the entry in
// its original spelling.
bool HasEntry(std::string_view list, std::string_view wanted, std::string* found)
{
    while (!list.empty()) {
        const auto colon = list.find(':');
        const std::string_view name = list.substr(0, colon);
        std::string lower(name);
        for (char& c : lower)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        if (!name.empty() && (wanted.empty() || lower == wanted)) {
            if (found)
                *found = std::string(name);
            return true;
        }
        // The last entry has no colon after it; going on would add 1 to npos and remove nothing,
        // looping forever.
        if (colon == std::string_view::npos)
            break;
        list.remove_prefix(colon + 1);
    }
    return false;
}

} // namespace

Compositor IdentifyCompositor(const CompositorFacts& facts)
{
    // Sway is tested first, so it wins if the facts name several compositors.
    if (!facts.swaySocket.empty() || HasEntry(facts.currentDesktop, "sway", nullptr))
        return {CompositorKind::Sway, "sway"};
    if (!facts.hyprlandSignature.empty() || HasEntry(facts.currentDesktop, "hyprland", nullptr))
        return {CompositorKind::Hyprland, "Hyprland"};
    if (!facts.niriSocket.empty())
        return {CompositorKind::Other, "niri"};
    std::string name;
    // An empty list leaves `name` empty, which the refusal text takes as an unnamed compositor.
    HasEntry(facts.currentDesktop, "", &name);
    return {CompositorKind::Other, name};
}

std::string CompositorBindingsFileName(CompositorKind kind)
{
    switch (kind) {
    case CompositorKind::Sway:
        return "plivona-sway.conf";
    case CompositorKind::Hyprland:
        return "plivona-hyprland.conf";
    case CompositorKind::Other:
        break;
    }
    return "plivona-keys.txt";
}

std::vector<std::string> CompositorBindingLines(CompositorKind kind,
                                                const std::vector<CompositorBinding>& bindings,
                                                const std::string& program)
{
    std::vector<std::string> lines;
    switch (kind) {
    case CompositorKind::Sway:
        lines.push_back("# Plivona's bindings for sway's config: include this file there.");
        break;
    case CompositorKind::Hyprland:
        lines.push_back("# Plivona's bindings for hyprland.conf: source this file there.");
        break;
    case CompositorKind::Other:
        lines.push_back("# Plivona's bindings: bind each key to its command in the compositor's settings.");
        break;
    }
    for (const CompositorBinding& binding : bindings) {
        const std::optional<Parts> parts = PartsOf(binding);
        // A skipped binding leaves no trace in the file; with no usable binding at all the result
        // is the heading line alone.
        if (!parts)
            continue;
        // The program path is quoted here because the compositor hands the command to a shell; the
        // id is a plain number and needs no quoting.
        const std::string command = ShellWord(program) + " --press " + std::to_string(binding.id);
        std::vector<std::string> modifiers;
        for (const std::string& modifier : parts->modifiers)
            modifiers.push_back(Capitalised(modifier));
        switch (kind) {
        case CompositorKind::Sway:
            // In sway's syntax the key is simply the last word of the plus-joined list, so it
            // joins the modifiers here.
            modifiers.push_back(SwayKey(parts->key));
            lines.push_back("bindsym --to-code " + Joined(modifiers, "+") + " exec " + command);
            break;
        case CompositorKind::Hyprland:
            // Hyprland takes the modifiers in capitals, separated by spaces, in a field of their
            // own. That field stays in place, empty, for a key without modifiers, since the commas
            // fix the meaning of each part.
            lines.push_back("bind = " + Joined(parts->modifiers, " ") + ", " + parts->key + ", exec, " + command);
            break;
        case CompositorKind::Other:
            modifiers.push_back(parts->key);
            lines.push_back(Joined(modifiers, "+") + ": " + command);
            break;
        }
    }
    return lines;
}

std::string CompositorRefusalText(const Compositor& compositor, const std::string& path, bool written)
{
    std::string first;
    std::string whose;
    // Without a name the general Wayland refusal text stands in, and the second sentence speaks of
    // the compositor without naming it.
    if (compositor.name.empty()) {
        first = std::string(kWaylandRefusalText);
        whose = "Привязки клавиш самого композитора";
    } else {
        // The name as the compositor writes it, at the start of a sentence.
        std::string name = compositor.name;
        if (name[0] >= 'a' && name[0] <= 'z')
            name[0] = static_cast<char>(name[0] - 'a' + 'A');
        first = name + " не даёт прописать кнопки: у него нет портала глобальных кнопок.";
        whose = "Привязки клавиш самого " + compositor.name;
    }
    std::string what;
    switch (compositor.kind) {
    case CompositorKind::Sway:
        what = "строки для его конфига (include этого файла)";
        break;
    case CompositorKind::Hyprland:
        what = "строки bind для hyprland.conf (здесь не проверены)";
        break;
    case CompositorKind::Other:
        what = "кнопки и их ID";
        break;
    }
    const std::string second = written ? whose + " могут вызывать plivona --press ID: " + what + " — в " + path + "."
                                       : whose + " могут вызывать plivona --press ID, но файл " + path +
                                             " записать не удалось.";
    return first + "\n" + second;
}

std::string ShellWord(const std::string& word)
{
    // An empty word counts as not plain and comes out as '', since otherwise the shell would see
    // no word at all.
    bool plain = !word.empty();
    for (const char c : word) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '/' || c == '.' || c == '_' || c == '-' || c == '+';
        plain = plain && ok;
    }
    if (plain)
        return word;
    std::string out = "'";
    // Inside single quotes the shell takes everything literally except the quote itself. Each one
    // therefore closes the quoting, adds an escaped quote and opens it again: it's becomes
    // 'it'\''s'.
    for (const char c : word)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

} // namespace plivona
