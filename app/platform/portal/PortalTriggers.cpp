#include "app/platform/portal/PortalTriggers.h"

#include "app/platform/Services.h"
#include "bindings/KeyNames.h"

namespace plivona {
namespace {

// The keysym name of a key of the key table.
std::optional<std::string> KeySymbolName(int vk)
{
    if (vk >= 'A' && vk <= 'Z')
        return std::string(1, static_cast<char>(vk));
    if (vk >= 112 && vk <= 123) // F1..F12
        return "F" + std::to_string(vk - 111);
    switch (vk) {
    case 13:
        return "Return";
    case 16:
        return "Shift_L";
    case 17:
        return "Control_L";
    case 18:
        return "Alt_L";
    case 27:
        return "Escape";
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<std::string> PortalTrigger(unsigned modifiers, int vk)
{
    if (IsNoCombination(modifiers, vk) || modifiers > 7 || !IsKeyCode(vk))
        return std::nullopt;
    const std::optional<std::string> key = KeySymbolName(vk);
    if (!key)
        return std::nullopt;
    std::string trigger;
    if (modifiers & kModControl)
        trigger += "CTRL+";
    if (modifiers & kModAlt)
        trigger += "ALT+";
    if (modifiers & kModShift)
        trigger += "SHIFT+";
    return trigger + *key;
}

} // namespace plivona
