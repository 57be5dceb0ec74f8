// KDE Plasma's keyboard layout switch on two modifiers, as its keyboard
// settings keep it (kxkbrc, [Layout] Options=grp:alt_shift_toggle, with
// ResetOldOptions=true, or grp:ctrl_shift_toggle), and what it costs the
// program on Wayland: KWin switches the layout on the pair, and a
// combination that holds both keys of it never comes through the portal,
// whichever key goes down first, though the portal answers it as bound
// (KDE Plasma 6.7).  Pure rules.
#pragma once

#include "app/platform/x11/LayoutSwitch.h"

#include <string>
#include <string_view>

namespace plivona {

// Where KDE's rules keep Alt among the X modifier masks of a LayoutSwitch.
inline constexpr std::uint16_t kKdeAltMask = 0x08;

// The layout switch that the text of kxkbrc sets; empty where it sets none
// on two modifiers, or its options are not KDE's to apply
// (ResetOldOptions not true).
LayoutSwitch KdeLayoutSwitch(std::string_view kxkbrc);

// Whether `modifiers` (kModAlt, kModControl, kModShift) hold both keys of
// one of the switch's pairs.
bool KdeLayoutSwitchHolds(const LayoutSwitch& layoutSwitch, unsigned modifiers);

// The reason line of a pass whose combinations the switch named
// `switchName` ("Alt+Shift") holds; `infoHotkey` where the information
// hotkey, which the user cannot change, is among them.
std::string KdeLayoutSwitchReason(const std::string& switchName, bool infoHotkey);

} // namespace plivona
