#include "app/platform/kde/KdeLayoutSwitch.h"

#include "app/platform/Services.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace plivona {

namespace {

constexpr std::uint16_t kXShift = 0x01;
constexpr std::uint16_t kXControl = 0x04;

std::string_view Trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The pair of modifiers (X masks) whose keys switch the layout under a
// grp: option; {0, 0} for any other option.  The left-only and right-only
// forms count as the pair: the keys people press are the left ones, and a
// combination pressed with them is lost.
std::pair<std::uint16_t, std::uint16_t> SwitchPair(std::string_view option)
{
    struct Rule {
        std::string_view option;
        std::uint16_t first, second;
    };
    static constexpr Rule kRules[] = {
        {"grp:alt_shift_toggle", kKdeAltMask, kXShift},
        {"grp:alt_shift_toggle_bidir", kKdeAltMask, kXShift},
        {"grp:lalt_lshift_toggle", kKdeAltMask, kXShift},
        {"grp:ralt_rshift_toggle", kKdeAltMask, kXShift},
        {"grp:ctrl_shift_toggle", kXControl, kXShift},
        {"grp:ctrl_shift_toggle_bidir", kXControl, kXShift},
        {"grp:lctrl_lshift_toggle", kXControl, kXShift},
        {"grp:rctrl_rshift_toggle", kXControl, kXShift},
        {"grp:ctrl_alt_toggle", kXControl, kKdeAltMask},
        {"grp:ctrl_alt_toggle_bidir", kXControl, kKdeAltMask},
        {"grp:lctrl_lalt_toggle", kXControl, kKdeAltMask},
        {"grp:rctrl_ralt_toggle", kXControl, kKdeAltMask},
    };
    for (const Rule& rule : kRules)
        if (rule.option == option)
            return {rule.first, rule.second};
    return {0, 0};
}

std::uint16_t XMask(unsigned modifiers)
{
    std::uint16_t mask = 0;
    if (modifiers & kModAlt)
        mask |= kKdeAltMask;
    if (modifiers & kModControl)
        mask |= kXControl;
    if (modifiers & kModShift)
        mask |= kXShift;
    return mask;
}

} // namespace

LayoutSwitch KdeLayoutSwitch(std::string_view kxkbrc)
{
    bool inLayout = false;
    bool reset = false;
    std::string_view options;
    while (!kxkbrc.empty()) {
        const std::size_t end = std::min(kxkbrc.find('\n'), kxkbrc.size());
        const std::string_view line = Trimmed(kxkbrc.substr(0, end));
        kxkbrc.remove_prefix(std::min(end + 1, kxkbrc.size()));
        if (line.empty() || line.front() == '#')
            continue;
        if (line.front() == '[') {
            inLayout = line == "[Layout]";
            continue;
        }
        const std::size_t equals = line.find('=');
        if (!inLayout || equals == std::string_view::npos)
            continue;
        const std::string_view key = Trimmed(line.substr(0, equals));
        const std::string_view value = Trimmed(line.substr(equals + 1));
        if (key == "ResetOldOptions")
            reset = value == "true" || value == "1";
        else if (key == "Options")
            options = value;
    }
    // KDE applies its options only in place of the old ones.
    std::vector<SwitchingKey> keys;
    while (reset && !options.empty()) {
        const std::size_t end = std::min(options.find(','), options.size());
        const auto [first, second] = SwitchPair(Trimmed(options.substr(0, end)));
        options.remove_prefix(std::min(end + 1, options.size()));
        if (first == 0)
            continue;
        keys.push_back({first, second});
        keys.push_back({second, first});
    }
    return LayoutSwitch(std::move(keys));
}

bool KdeLayoutSwitchHolds(const LayoutSwitch& layoutSwitch, unsigned modifiers)
{
    return !layoutSwitch.reducedStates(XMask(modifiers)).empty();
}

std::string KdeLayoutSwitchReason(const std::string& switchName, bool infoHotkey)
{
    std::string line = "Раскладку переключают " + switchName
                       + ": KDE не передаёт сочетания с обеими этими клавишами; ";
    if (infoHotkey)
        return line + "среди них кнопка сведений о программе Ctrl+Alt+Shift+Enter, её сменить нельзя, "
                      "поэтому выберите в настройках клавиатуры KDE другой переключатель раскладки.";
    return line + "выберите другое сочетание или другой переключатель раскладки.";
}

} // namespace plivona
