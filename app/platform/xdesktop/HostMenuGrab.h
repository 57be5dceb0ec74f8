// A tray host's menu that holds the keyboard: the StatusNotifier hosts of
// Xfce, MATE and LXQt open the icon's menu (which shows nothing) for a
// right click, and grab the keyboard and the pointer until it closes.
#pragma once

#include "app/platform/x11/X11Display.h"

namespace plivona {

// Waits a moment for another client's active keyboard grab; where one comes,
// presses Escape, which goes to the grabbing menu alone, and waits for the
// grab to end.  Nothing where no other client grabs the keyboard.
void CloseGrabbingMenu(const X11Display& display);

} // namespace plivona
