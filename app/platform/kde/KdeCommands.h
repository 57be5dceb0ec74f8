// The standard commands on a KDE Plasma Wayland session: the keyboard
// layouts through Plasma's org.kde.keyboard, "Свернуть все" through KWin's
// showDesktop (a toggle: KWin's showingDesktop tells its mode), the screen
// saver through org.freedesktop.ScreenSaver (an X11 request would reach the
// X11 windows only).
#pragma once

#include "app/platform/wayland/WaylandCommands.h"

namespace plivona {

class KdeCommands : public WaylandCommands {
    Q_OBJECT
public:
    explicit KdeCommands(Tell tell);

    void switchLayout(bool previous) override;
    void showDesktop() override;
};

} // namespace plivona
