// The combinations the running X11 window manager holds, read from its
// settings at each pass: marco's (MATE, its gsettings schemas), xfwm4's
// (Xfce, xfconf) and KWin's (KDE Plasma, kglobalshortcutsrc).  The window
// manager is the one the root window names (_NET_SUPPORTING_WM_CHECK).
#pragma once

#include "app/platform/x11/X11Display.h"

#include <utility>
#include <vector>

namespace plivona {

// (modifier mask, virtual-key code) of each; empty for another window
// manager, or where its settings cannot be read.
std::vector<std::pair<unsigned, int>> WindowManagerHeldCombinations(const X11Display& display);

} // namespace plivona
