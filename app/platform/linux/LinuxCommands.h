// The standard commands that Linux answers without X: the CD tray through
// the kernel, the kernel's version, the screen saver's service (the
// power-off is SessionExit.h's).
#pragma once

#include "app/platform/linux/OpenRules.h"

#include <cstdint>
#include <functional>
#include <string>

#include <QList>
#include <QVariant>

class QObject;

namespace plivona {

// Opens or closes the CD tray for a media-control string.  Failures stay
// silent.
void SendCdCommand(const std::string& command);

// What the file system says about `path` (relative to the current folder).
// Only a regular file is opened, to read its first bytes.
TargetFacts InspectTarget(const std::string& path);

// Asks a screen saver on the session bus to start (SetActive(true) on the
// service, object and interface given), without waiting for it.  `done`
// runs later on the main thread, while `context` lives, with true when the
// service answered that the saver is on, false when none answered or it
// said no.
struct ScreenSaverService {
    const char* service;
    const char* path;
    const char* interface;
};
inline constexpr ScreenSaverService kFreedesktopScreenSaver{
    "org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver"};
void AskScreenSaver(QObject* context, const ScreenSaverService& saver,
                    std::function<void(bool started)> done);
// Sends a method call to a service on the session bus without starting it
// and without waiting for an answer.
void SendToSessionBus(const char* service, const char* path, const char* interface,
                      const char* method, const QList<QVariant>& arguments = {});

// The running kernel's version in the layout of Windows' GetVersion.
std::uint32_t KernelVersion();

} // namespace plivona
