// The reason line that GNOME's outcome of a registration pass adds to the
// failure box and the report window: where GNOME keeps what refused the
// pass, and what the user can do.  Pure rules.
#pragma once

#include "app/platform/portal/PortalPass.h"

#include <string>

namespace plivona {

// Empty where the outcome has no reason to tell.
std::string GnomePassReason(const PortalPassOutcome& outcome);

// Combinations GNOME holds itself (its window manager's, shell's, media
// keys'), and the user's own shortcuts in its settings: the pass refuses
// them before GNOME is asked, so GNOME shows no dialog for it.
inline constexpr char kGnomeHeldText[] =
    "Отмеченное сочетание занято самим GNOME («Настройки → Клавиатура → Сочетания клавиш»); "
    "GNOME ни о чём не спрошен, кнопки не прописаны: выберите другое сочетание.";
inline constexpr char kGnomeHeldManyText[] =
    "Отмеченные сочетания заняты самим GNOME («Настройки → Клавиатура → Сочетания клавиш»); "
    "GNOME ни о чём не спрошен, кнопки не прописаны: выберите другие сочетания.";
inline constexpr char kGnomeUsersOwnText[] =
    "Отмеченное сочетание занято вашим сочетанием в GNOME («Настройки → Клавиатура → Сочетания "
    "клавиш → Дополнительные»); GNOME ни о чём не спрошен, кнопки не прописаны.";
inline constexpr char kGnomeUsersOwnManyText[] =
    "Отмеченные сочетания заняты вашими сочетаниями в GNOME («Настройки → Клавиатура → Сочетания "
    "клавиш → Дополнительные»); GNOME ни о чём не спрошен, кнопки не прописаны.";
inline constexpr char kGnomeHeldBothText[] =
    "Отмеченные сочетания заняты в GNOME, им самим и вашими сочетаниями («Настройки → Клавиатура → "
    "Сочетания клавиш»); GNOME ни о чём не спрошен, кнопки не прописаны.";
// The user cancelled GNOME's approval dialog.
inline constexpr char kGnomeCancelledText[] =
    "Окно подтверждения GNOME закрыто отменой, кнопки не прописаны; «Прописать кнопки» спросит снова.";
// GNOME's approval dialog got no answer in time: GNOME keeps it up, and
// its approval then binds nothing.
inline constexpr char kGnomeTimedOutText[] =
    "GNOME не ответил за минуту, кнопки не прописаны; его окно подтверждения, если оно ещё на "
    "экране, уже ничего не пропишет: закройте его и нажмите «Прописать кнопки» снова.";
// GNOME's backend holds the keys for a portal service that restarted.
inline constexpr char kGnomeStaleText[] =
    "GNOME держит кнопки за прежней службой порталов и не отдаёт их; выйдите из сеанса и войдите снова.";
// The user turned shortcuts off in GNOME's approval dialog or settings.
inline constexpr char kGnomeTurnedOffText[] =
    "Отмеченное сочетание выключено в GNOME (в окне подтверждения или в «Настройки → Приложения»); "
    "«Прописать кнопки» спросит о нём снова.";
inline constexpr char kGnomeTurnedOffManyText[] =
    "Отмеченные сочетания выключены в GNOME (в окне подтверждения или в «Настройки → Приложения»); "
    "«Прописать кнопки» спросит о них снова.";

} // namespace plivona
