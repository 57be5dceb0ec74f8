#include "app/platform/x11/LayoutSwitch.h"

#include <algorithm>

namespace plivona {

namespace {

constexpr std::uint16_t kShift = 0x01;
constexpr std::uint16_t kControl = 0x04;

} // namespace

LayoutSwitch::LayoutSwitch(std::vector<SwitchingKey> keys)
{
    for (const SwitchingKey& key : keys) {
        // A key that switches the layout on its own, or only with its own
        // modifier, takes nothing from a combination.
        if (key.modifier == 0 || (key.with & ~key.modifier) == 0)
            continue;
        const SwitchingKey rule{key.modifier, static_cast<std::uint16_t>(key.with & ~key.modifier)};
        if (std::find(m_keys.begin(), m_keys.end(), rule) == m_keys.end())
            m_keys.push_back(rule);
    }
}

std::uint16_t LayoutSwitch::losable() const
{
    std::uint16_t mask = 0;
    for (const SwitchingKey& key : m_keys)
        mask |= key.modifier;
    return mask;
}

// The combination's keys may go down in any order: a modifier is lost when
// its key goes down after the others of its switch.  Only one of a pair can
// be lost: the first of the two to go down sets its modifier.
std::vector<std::uint16_t> LayoutSwitch::reducedStates(std::uint16_t modifiers) const
{
    std::vector<std::uint16_t> states;
    for (const SwitchingKey& key : m_keys) {
        if (!(modifiers & key.modifier) || (key.with & ~modifiers) != 0)
            continue;
        const auto reduced = static_cast<std::uint16_t>(modifiers & ~key.modifier);
        if (std::find(states.begin(), states.end(), reduced) == states.end())
            states.push_back(reduced);
    }
    return states;
}

bool LayoutSwitch::ambiguous(std::uint16_t state) const
{
    return std::any_of(m_keys.begin(), m_keys.end(), [state](const SwitchingKey& key) {
        return !(state & key.modifier) && (key.with & ~state) == 0;
    });
}

std::string LayoutSwitch::name(std::uint16_t altMask) const
{
    std::uint16_t involved = 0;
    for (const SwitchingKey& key : m_keys)
        involved |= key.modifier | key.with;
    std::string text;
    auto add = [&text](const char* part) {
        if (!text.empty())
            text += '+';
        text += part;
    };
    if (involved & kControl)
        add("Ctrl");
    if (altMask && (involved & altMask))
        add("Alt");
    if (involved & kShift)
        add("Shift");
    return text;
}

std::string LayoutSwitchRefusal(const std::string& switchName)
{
    return "Раскладку переключают " + switchName
           + ", и комбинация с ними доходит без одной из этих клавиш, а так она занята другой "
             "программой: выберите другую комбинацию или другой переключатель раскладки.";
}

} // namespace plivona
