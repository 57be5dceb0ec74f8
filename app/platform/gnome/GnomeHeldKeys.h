// The combinations GNOME itself holds, read from its settings schemas now:
// the window manager's, the shell's, Mutter's (and its Wayland ones), the
// media keys', and the user's own shortcuts of GNOME's keyboard settings
// (the media keys' custom-keybindings).  GNOME's portal answers a bind of
// such a combination as bound and then never delivers it (the press goes
// to GNOME), so the pass refuses it beforehand.
#pragma once

#include "app/platform/portal/PortalPass.h"

#include <vector>

namespace plivona {

// Empty where GNOME's settings cannot be read.
std::vector<DesktopHeldCombination> GnomeHeldCombinations();

} // namespace plivona
