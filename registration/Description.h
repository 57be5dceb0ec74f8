// What a binding does, in a few words, for the desktop to show beside its
// hotkey (KDE's shortcut settings, GNOME's approval dialog): the program it
// starts, the folder or page it opens, or the command.
#pragma once

#include "bindings/BindingTable.h"

#include <string>

namespace plivona {

// `target` is the slot's target field (a launch's program, an open's folder
// or address); commands and the information hotkey need none.  A launch
// names its program by its file name.  Never empty.
std::string BindingDescription(const BindingSlot& slot, const std::string& target);

} // namespace plivona
