// The standard commands that Linux answers without X: power-off through
// logind, the CD tray through the kernel, the kernel's version.
#pragma once

#include "app/platform/linux/OpenRules.h"

#include <cstdint>
#include <functional>
#include <string>

class QObject;

namespace plivona {

// Asks logind for an ordinary power-off (or reboot) for the shutdown flags;
// other programs are asked to end as usual, never forced.  Not awaited.
void RequestSystemExit(unsigned exitFlags);

// Opens or closes the CD tray for a media-control string.  Failures stay
// silent.
void SendCdCommand(const std::string& command);

// What the file system says about `path` (relative to the current folder).
// Only a regular file is opened, to read its first bytes.
TargetFacts InspectTarget(const std::string& path);

// Asks the desktop's own screen saver (org.freedesktop.ScreenSaver on the
// session bus) to start, without waiting for it.  `done` runs later on the
// main thread, while `context` lives, with true when a service answered that
// the saver is on, false when none answered or it said no.
void AskDesktopScreenSaver(QObject* context, std::function<void(bool started)> done);

// On a Wayland session, the desktop's own services for what X11 requests
// cannot reach there (KDE Plasma answers both on the session bus): switch
// to the previous (or next) keyboard layout, and show the desktop.  Not
// awaited; a desktop without them does nothing.
void AskDesktopLayoutSwitch(bool previous);
void AskDesktopShowDesktop();

// The running kernel's version in the layout of Windows' GetVersion.
std::uint32_t KernelVersion();

} // namespace plivona
