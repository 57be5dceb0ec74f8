// The standard commands on sway: the keyboard layout through sway's IPC
// (`input type:keyboard xkb_switch_layout prev|next`, on every keyboard);
// the screen saver where the session has one on its bus (sway has none of
// its own), otherwise the user is told; sway minimises no windows, so
// "Свернуть все" tells the user so.  Whatever sway does not do is told.
#pragma once

#include "app/platform/wayland/WaylandCommands.h"

#include <string>

namespace plivona {

class SwayCommands : public WaylandCommands {
    Q_OBJECT
public:
    // `socketPath` is sway's IPC socket (SWAYSOCK).
    SwayCommands(Tell tell, std::string socketPath);

    void switchLayout(bool previous) override;
    void showDesktop() override;

private:
    std::string m_socket;
};

inline constexpr char kSwayNoAnswerText[] = "Sway не ответил на своём сокете (SWAYSOCK): раскладка не переключена.";
inline constexpr char kSwayNoLayoutText[] = "Sway не переключил раскладку";
inline constexpr char kSwayNoShowDesktopText[] = "Sway не сворачивает окна: «Свернуть все» здесь не сделать.";

} // namespace plivona
