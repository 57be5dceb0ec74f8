// A keyboard layout switch on two modifiers, as the XKB options a desktop
// keeps name it (grp:alt_shift_toggle, grp:ctrl_shift_toggle and their
// kin), and what it costs the program on Wayland: the compositor switches
// the layout on the pair, and a combination that holds both keys of it
// never comes through the desktop's portal, whichever key goes down first,
// though the portal answers it as bound (KDE Plasma 6.7 with its kxkbrc,
// GNOME 48 and 51 with its input sources' xkb-options).  Pure rules, shared
// by the desktops that read the options their own way.
#pragma once

#include "app/platform/x11/LayoutSwitch.h"

#include <string>
#include <string_view>
#include <vector>

namespace plivona {

// Where these rules keep Alt among the X modifier masks of a LayoutSwitch.
inline constexpr std::uint16_t kXkbAltMask = 0x08;

// The layout switch that XKB options set ("grp:alt_shift_toggle",
// "caps:ctrl_modifier"...); empty where none is on two modifiers.
LayoutSwitch XkbOptionsLayoutSwitch(const std::vector<std::string_view>& options);

// Whether `modifiers` (kModAlt, kModControl, kModShift) hold both keys of
// one of the switch's pairs.
bool LayoutSwitchHolds(const LayoutSwitch& layoutSwitch, unsigned modifiers);

// The reason line of a pass whose combinations the switch named
// `switchName` ("Alt+Shift") holds on `desktop` ("KDE"); `infoHotkey` where
// the information hotkey, which the user cannot change, is among them, and
// then `wayOut` ends the line: what to do with the switch.
std::string LayoutSwitchReason(std::string_view desktop, const std::string& switchName, bool infoHotkey,
                               std::string_view wayOut);

} // namespace plivona
