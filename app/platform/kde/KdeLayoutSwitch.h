// KDE Plasma's keyboard layout switch on two modifiers, as its keyboard
// settings keep it (kxkbrc, [Layout] Options=grp:alt_shift_toggle, with
// ResetOldOptions=true, or grp:ctrl_shift_toggle): KWin switches the layout
// on the pair, and the portal never delivers a combination that holds both
// of its keys (XkbSwitchOptions.h).  Pure rules.
#pragma once

#include "app/platform/linux/XkbSwitchOptions.h"

#include <string>
#include <string_view>

namespace plivona {

// The layout switch that the text of kxkbrc sets; empty where it sets none
// on two modifiers, or its options are not KDE's to apply
// (ResetOldOptions not true).
LayoutSwitch KdeLayoutSwitch(std::string_view kxkbrc);

// The reason line of a pass whose combinations the switch named
// `switchName` ("Alt+Shift") holds; `infoHotkey` where the information
// hotkey, which the user cannot change, is among them.
std::string KdeLayoutSwitchReason(const std::string& switchName, bool infoHotkey);

} // namespace plivona
