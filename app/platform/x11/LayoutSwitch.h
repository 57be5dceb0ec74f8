// A keyboard layout switch on two modifiers, as XKB's options
// grp:alt_shift_toggle and grp:ctrl_shift_toggle make it: the key of one
// modifier, pressed while the other is down, switches the layout instead
// and sets no modifier.  A press of Ctrl+Alt+Shift+Enter then reaches the
// X server as Ctrl+Alt+Enter (or Ctrl+Shift+Enter, pressed the other way
// round), though every key of it is physically down.
//
// Pure rules over X modifier masks, read from the keymap by KeyboardMap.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plivona {

// The key of `modifier` switches the layout while every modifier of `with`
// is down.
struct SwitchingKey {
    std::uint16_t modifier;
    std::uint16_t with;
    bool operator==(const SwitchingKey&) const = default;
};

class LayoutSwitch {
public:
    LayoutSwitch() = default;
    explicit LayoutSwitch(std::vector<SwitchingKey> keys);

    bool empty() const { return m_keys.empty(); }
    // The modifiers that a press can lose to the layout switch.
    std::uint16_t losable() const;
    // The states other than `modifiers` itself that a press of the
    // combination `modifiers` can arrive with, each once, in no set order.
    std::vector<std::uint16_t> reducedStates(std::uint16_t modifiers) const;
    // Whether a press that arrives with `state` may be one of more modifiers
    // than it shows.
    bool ambiguous(std::uint16_t state) const;
    // The switch as the user knows it ("Alt+Shift"), `altMask` being where
    // Alt sits; empty when there is none.
    std::string name(std::uint16_t altMask) const;

    bool operator==(const LayoutSwitch&) const = default;

private:
    std::vector<SwitchingKey> m_keys;
};

// Why a combination the layout switch cuts short is refused: the rest of it
// is held by another program.  One line for the failure box and the report.
std::string LayoutSwitchRefusal(const std::string& switchName);

} // namespace plivona
