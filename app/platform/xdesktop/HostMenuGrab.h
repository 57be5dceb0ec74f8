// A tray host's menu that holds the keyboard: the StatusNotifier hosts of
// Xfce, MATE and LXQt open the icon's menu (which shows nothing) for a
// right click, and grab the keyboard and the pointer until it closes.
#pragma once

#include "app/platform/x11/X11Display.h"

namespace plivona {

// Waits a moment for a popup menu on the screen (an override-redirect
// window of a menu type); where one comes, presses Escape through XTest,
// which goes to the menu that holds the keyboard, until it is gone.
// Nothing where no menu comes.
void CloseGrabbingMenu(const X11Display& display);

} // namespace plivona
