/*
 * Picks the hotkey backend from the session facts alone, without reading the environment itself.
 */
#include "app/platform/HotkeyBackend.h"

namespace plivona {

HotkeyBackend ChooseHotkeyBackend(const SessionFacts& session)
{
    if (session.windows)
        return HotkeyBackend::Win32;
    // Either sign is enough.
    if (!session.waylandDisplay.empty() || session.sessionType == "wayland")
        return HotkeyBackend::Portal;
    return HotkeyBackend::X11;
}

} // namespace plivona
