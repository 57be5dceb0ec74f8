// The combinations GNOME itself holds, read from its settings schemas now:
// the window manager's, the shell's, Mutter's (and its Wayland ones) and the
// media keys'.  GNOME's portal answers a bind of such a combination as bound
// and then never delivers it (the press goes to GNOME), so the pass refuses
// it beforehand.
#pragma once

#include <utility>
#include <vector>

namespace plivona {

// (modifier mask, virtual-key code) of each; empty where GNOME's settings
// cannot be read.
std::vector<std::pair<unsigned, int>> GnomeHeldCombinations();

// The reason line of a pass where GNOME bound the rest but not `count`
// shortcuts the user turned off (the remove button in GNOME's approval
// dialog, or off in GNOME's settings, where GNOME keeps the switch).  The
// next pass has GNOME ask about them again.
inline constexpr char kGnomeTurnedOffText[] =
    "Отмеченное сочетание выключено в GNOME (в окне подтверждения или в «Настройки → Приложения»); "
    "«Прописать кнопки» спросит о нём снова.";
inline constexpr char kGnomeTurnedOffManyText[] =
    "Отмеченные сочетания выключены в GNOME (в окне подтверждения или в «Настройки → Приложения»); "
    "«Прописать кнопки» спросит о них снова.";

} // namespace plivona
