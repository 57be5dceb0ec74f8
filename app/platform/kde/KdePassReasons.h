// The reason line that KDE's outcome of a registration pass adds to the
// failure box and the report window, where KDE Plasma (6.7) asked the user
// in its dialog "Global Shortcuts Requested" and got no "yes".  Pure rules.
#pragma once

#include "app/platform/portal/PortalPass.h"

#include <string>

namespace plivona {

// Empty where the outcome has no reason to tell.
std::string KdePassReason(const PortalPassOutcome& outcome);

// The user cancelled KDE's dialog (its Cancel, Escape): KDE answers the
// cancel, or, where it had approved some of the set before, binds those and
// answers the rest with no key.  KDE keeps that as
// shortcuts with no key, which the program drops before the next pass, so
// KDE asks again.
inline constexpr char kKdeCancelledText[] =
    "Окно KDE «Global Shortcuts Requested» закрыто отменой, кнопки не прописаны; "
    "«Прописать кнопки» спросит снова.";
// KDE's dialog got no answer in the minute the program waits: the program
// withdraws its request and KDE takes the dialog down.
inline constexpr char kKdeTimedOutText[] =
    "Окно KDE «Global Shortcuts Requested» осталось без ответа минуту и закрыто, кнопки не прописаны; "
    "«Прописать кнопки» спросит снова.";

} // namespace plivona
