// The combinations X11 window managers hold, as their settings list them,
// in the program's terms (GnomeCombination: modifier mask Alt 1, Ctrl 2,
// Shift 4, a virtual-key code of the key table).  Pure rules.
#pragma once

#include "app/platform/gnome/GnomeAccelerators.h"

#include <optional>
#include <string_view>
#include <vector>

namespace plivona {

// A key in Qt's portable text, as KDE's kglobalshortcutsrc keeps it
// ("Alt+F4", "Ctrl+Alt+Return", "Meta+D").  Nothing where no combination of
// the program can be the same (Meta, a key outside the key table).
std::optional<GnomeCombination> ParseQtKeyText(std::string_view text);

// The active shortcuts of group `group` ("[kwin]") of a kglobalshortcutsrc:
// each line "Name=ACTIVE,DEFAULT,Description", ACTIVE "none" or keys
// separated by tabs (written "\t" by KConfig).
std::vector<GnomeCombination> ParseKdeShortcuts(std::string_view file, std::string_view group);

// xfwm4's shortcuts in `xfconf-query -c xfce4-keyboard-shortcuts -l -v`:
// the lines "/xfwm4/custom/<Alt>F4   close_window_key", where the
// accelerator is the property's last part.
std::vector<GnomeCombination> ParseXfwmShortcuts(std::string_view listing);

} // namespace plivona
