/*
 * Chooses the hotkey backend and the desktop from the facts it is handed, reading no environment
 * itself. ChooseDesktop builds on ChooseHotkeyBackend, so the desktop list counts only on a portal
 * session.
 */
#include "app/platform/HotkeyBackend.h"

namespace plivona {

HotkeyBackend ChooseHotkeyBackend(const SessionFacts& session)
{
    if (session.windows)
        return HotkeyBackend::Win32;
    if (!session.waylandDisplay.empty() || session.sessionType == "wayland" || session.xwayland)
        return HotkeyBackend::Portal;
    return HotkeyBackend::X11;
}

DesktopKind ChooseDesktop(const SessionFacts& session)
{
    switch (ChooseHotkeyBackend(session)) {
    case HotkeyBackend::Win32:
        return DesktopKind::Windows;
    case HotkeyBackend::X11:
        return DesktopKind::X11;
    case HotkeyBackend::Portal:
        break;
    }
    std::string_view rest = session.currentDesktop;
    while (!rest.empty()) {
        const auto colon = rest.find(':');
        const std::string_view name = rest.substr(0, colon);
        if (name == "KDE")
            return DesktopKind::Kde;
        if (name == "GNOME" || name == "GNOME-Classic")
            return DesktopKind::Gnome;
        // Needed to stop at the last name: npos + 1 wraps to 0, so nothing would be removed and
        // the loop would not end.
        if (colon == std::string_view::npos)
            break;
        rest.remove_prefix(colon + 1);
    }
    // Asked after the list, so a named KDE or GNOME wins over a set SWAYSOCK.
    if (!session.swaySocket.empty())
        return DesktopKind::Sway;
    return DesktopKind::Other;
}

} // namespace plivona
