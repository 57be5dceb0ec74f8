// The combinations GNOME itself holds, read from its settings schemas now:
// the window manager's, the shell's, Mutter's (and its Wayland ones) and the
// media keys'.  GNOME's portal answers a bind of such a combination as bound
// and then never delivers it (the press goes to GNOME), so the pass refuses
// it beforehand.
#pragma once

#include <utility>
#include <vector>

namespace plivona {

// (modifier mask, virtual-key code) of each; empty where GNOME's settings
// cannot be read.
std::vector<std::pair<unsigned, int>> GnomeHeldCombinations();

} // namespace plivona
