/*
 * Turns the layout options of a desktop into pairs of X modifier masks, builds a LayoutSwitch from
 * them and tests a hotkey's modifiers against it. The program's own modifier flags are translated
 * to X masks first, so that both sides of the test use the same bits. The text for the user is put
 * together apart from this, from names the caller passes in.
 */
#include "app/platform/linux/XkbSwitchOptions.h"

#include "app/platform/Services.h"

#include <utility>

namespace plivona {

namespace {

constexpr std::uint16_t kXShift = 0x01;
constexpr std::uint16_t kXControl = 0x04;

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
    // Options are matched whole, so one missing here switches nothing for these rules. Each row
    // has two nonzero masks, which lets the caller take a zero first mask as "no pair".
    static constexpr Rule kRules[] = {
        {"grp:alt_shift_toggle", kXkbAltMask, kXShift},
        {"grp:alt_shift_toggle_bidir", kXkbAltMask, kXShift},
        {"grp:lalt_lshift_toggle", kXkbAltMask, kXShift},
        {"grp:ralt_rshift_toggle", kXkbAltMask, kXShift},
        {"grp:ctrl_shift_toggle", kXControl, kXShift},
        {"grp:ctrl_shift_toggle_bidir", kXControl, kXShift},
        {"grp:lctrl_lshift_toggle", kXControl, kXShift},
        {"grp:rctrl_rshift_toggle", kXControl, kXShift},
        {"grp:ctrl_alt_toggle", kXControl, kXkbAltMask},
        {"grp:ctrl_alt_toggle_bidir", kXControl, kXkbAltMask},
        {"grp:lctrl_lalt_toggle", kXControl, kXkbAltMask},
        {"grp:rctrl_ralt_toggle", kXControl, kXkbAltMask},
    };
    for (const Rule& rule : kRules)
        if (rule.option == option)
            return {rule.first, rule.second};
    return {0, 0};
}

// Bits other than these three are dropped; kModAlt with kModShift gives 0x08 | 0x01 = 0x09.
std::uint16_t XMask(unsigned modifiers)
{
    std::uint16_t mask = 0;
    if (modifiers & kModAlt)
        mask |= kXkbAltMask;
    if (modifiers & kModControl)
        mask |= kXControl;
    if (modifiers & kModShift)
        mask |= kXShift;
    return mask;
}

} // namespace

LayoutSwitch XkbOptionsLayoutSwitch(const std::vector<std::string_view>& options)
{
    std::vector<SwitchingKey> keys;
    for (const std::string_view option : options) {
        const auto [first, second] = SwitchPair(option);
        if (first == 0)
            continue;
        // Entered in both orders, since either key may go down first: Alt+Shift gives {0x08, 0x01}
        // and {0x01, 0x08}.
        keys.push_back({first, second});
        keys.push_back({second, first});
    }
    return LayoutSwitch(std::move(keys));
}

bool LayoutSwitchHolds(const LayoutSwitch& layoutSwitch, unsigned modifiers)
{
    return !layoutSwitch.reducedStates(XMask(modifiers)).empty();
}

std::string LayoutSwitchReason(std::string_view desktop, const std::string& switchName, bool infoHotkey,
                               std::string_view wayOut)
{
    std::string line = "Раскладку переключают " + switchName + ": " + std::string(desktop)
                       + " не передаёт сочетания с обеими этими клавишами; ";
    // Ctrl+Alt+Shift contains every pair of the table, so only a change of the switch helps here.
    // Nothing follows `wayOut`, which must bring its own full stop.
    if (infoHotkey)
        return line + "среди них кнопка сведений о программе Ctrl+Alt+Shift+Enter, её сменить нельзя, поэтому "
               + std::string(wayOut);
    return line + "выберите другое сочетание или другой переключатель раскладки.";
}

} // namespace plivona
