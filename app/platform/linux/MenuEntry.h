// The program's menu entry (APPID.desktop), which the desktop portal and
// the desktop read to know the application id: KDE Plasma keeps the global
// shortcuts of an application without one inactive, and newer portals
// register no id without one.  Where no entry of that name is installed,
// the user's own is written, starting the program itself.
#pragma once

#include <string>

namespace plivona {

// Looks for "applications/APPID.desktop" in XDG_DATA_HOME (by default
// ~/.local/share) and then in XDG_DATA_DIRS (by default /usr/local/share
// and /usr/share); when none is found, writes one into XDG_DATA_HOME whose
// Exec starts `program` (an absolute path).  True when an entry is there.
bool EnsureMenuEntry(const std::string& appId, const std::string& program);

inline constexpr char kNoMenuEntryText[] = "Нет пункта меню для Plivona.";

} // namespace plivona
