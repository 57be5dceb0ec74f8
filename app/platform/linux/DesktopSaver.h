// The desktop's own screen saver on an X11 session, whichever desktop runs
// it: KDE Plasma, xfce4-screensaver, MATE, GNOME and Cinnamon answer on the
// session bus, Xfce's usual xscreensaver through its own command.
#pragma once

#include <QObject>

#include <functional>

namespace plivona {

// Asks each saver in turn until one starts, without blocking the loop.
// `done` runs later on the main thread, while `context` lives, with true
// once a saver has started, false when none answered.
void StartDesktopSaver(QObject* context, std::function<void(bool started)> done);

} // namespace plivona
