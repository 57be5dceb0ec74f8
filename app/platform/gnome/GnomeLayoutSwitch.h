// GNOME's keyboard layout switch on two modifiers, as its input sources
// keep it (org.gnome.desktop.input-sources xkb-options
// ['grp:alt_shift_toggle'] or ['grp:ctrl_shift_toggle'], which GNOME Tweaks
// sets): Mutter switches the layout on the pair, and GNOME's portal never
// delivers a combination that holds both of its keys, whichever key goes
// down first (GNOME 48 and 51; XkbSwitchOptions.h).  Mutter applies the
// options whatever the sources are, one layout or several.  Pure rules.
#pragma once

#include "app/platform/linux/XkbSwitchOptions.h"

#include <string>
#include <string_view>

namespace plivona {

// The layout switch that the gsettings value of xkb-options
// (['grp:alt_shift_toggle', 'caps:ctrl_modifier'], @as []) sets; empty where
// it sets none on two modifiers.
LayoutSwitch GnomeLayoutSwitch(std::string_view xkbOptions);

// The reason line of a pass whose combinations the switch named
// `switchName` ("Alt+Shift") holds; `infoHotkey` where the information
// hotkey, which the user cannot change, is among them.
std::string GnomeLayoutSwitchReason(const std::string& switchName, bool infoHotkey);

} // namespace plivona
