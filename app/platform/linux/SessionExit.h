// Shutting the computer down from a Linux session: the desktop's session
// manager is asked first (xfce4-session, KDE Plasma's, mate-session,
// lxqt-session, gnome-session), so that the other programs are asked to
// save and end as they are at a logout; logind only where no session
// manager runs.  A refusal is told to the user in one line.
#pragma once

#include <functional>
#include <string>

class QObject;

namespace plivona {

// Asks for an ordinary power-off (or reboot) for the shutdown flags,
// without waiting for it.  `tell` shows the user a line, later on the main
// thread while `context` lives, when the session or the system refuses.
void RequestSessionExit(QObject* context, unsigned exitFlags,
                        std::function<void(const std::string&)> tell);

inline constexpr char kShutdownRefusedText[] =
    "Система не дала выключить компьютер: выключите его из меню рабочего стола.";
inline constexpr char kRebootRefusedText[] =
    "Система не дала перезагрузить компьютер: перезагрузите его из меню рабочего стола.";

} // namespace plivona
