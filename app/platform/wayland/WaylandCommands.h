// The standard commands on a Wayland desktop that is neither KDE Plasma nor
// GNOME, and what KDE's and GNOME's commands build on: a Wayland client can
// reach neither the keyboard layouts nor the other programs' windows, so the
// layout switch and "Свернуть все" need the desktop's own services; a
// desktop without them says so to the user.  The screen saver is the
// desktop's service on the session bus; when none answers the user is told.
#pragma once

#include "app/platform/linux/DesktopCommands.h"
#include "app/platform/linux/LinuxCommands.h"

#include <QObject>

#include <functional>
#include <string>

namespace plivona {

class WaylandCommands : public QObject, public DesktopCommands {
    Q_OBJECT
public:
    using Tell = std::function<void(const std::string&)>;
    // `tell` shows the user a line about a command the desktop cannot do.
    explicit WaylandCommands(Tell tell, ScreenSaverService saver = kFreedesktopScreenSaver);

    void switchLayout(bool previous) override;
    void startScreenSaver() override;
    void showDesktop() override;

protected:
    void tell(const std::string& text) { m_tell(text); }

private:
    Tell m_tell;
    ScreenSaverService m_saver;
    bool m_saverAsked = false; // a press waits for the saver's answer
};

inline constexpr char kNoLayoutSwitchText[] = "Рабочий стол не даёт программам переключать раскладку.";
inline constexpr char kNoShowDesktopText[] = "Рабочий стол не даёт программам свернуть все окна.";
inline constexpr char kNoScreenSaverText[] = "Рабочий стол не включил заставку.";

} // namespace plivona
