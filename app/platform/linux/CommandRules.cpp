/*
 * Turns Windows-shaped command arguments into Linux requests without touching the system. A
 * media-control string becomes a CD tray request, and exit flags become first a logind method name
 * and then a list of desktop session manager calls. The call list is derived from the logind name,
 * so both answers to the same flags always agree on power-off or reboot. Flags that ask for
 * neither give a null name and an empty list.
 */
#include "app/platform/linux/CommandRules.h"

#include "app/platform/Services.h"

#include <strings.h>
#include <string>

namespace plivona {

// Media-control strings are case-insensitive, as the media control interface
// reads them.
CdRequest CdRequestFor(std::string_view command)
{
    // strcasecmp needs a terminating NUL, which a string_view does not promise, hence the copy.
    const std::string text(command);
    if (strcasecmp(text.c_str(), "Set cdaudio door open wait") == 0)
        return CdRequest::Eject;
    if (strcasecmp(text.c_str(), "Set cdaudio door closed wait") == 0)
        return CdRequest::CloseTray;
    // The whole string has to match apart from case, so an extra space or another device name also
    // ends here.
    return CdRequest::None;
}

const char* LogindMethodFor(unsigned exitFlags)
{
    constexpr unsigned kReboot = 0x02;
    constexpr unsigned kPowerOff = 0x08;
    // Power-off is tested before reboot, so flags holding both 0x02 and 0x08 (0x0A) give
    // "PowerOff".
    if (exitFlags & (kExitShutdown | kPowerOff))
        return "PowerOff";
    if (exitFlags & kReboot)
        return "Reboot";
    return nullptr;
}

} // namespace plivona

namespace plivona {

std::vector<SessionExitCall> SessionExitCallsFor(unsigned exitFlags)
{
    const char* logind = LogindMethodFor(exitFlags);
    if (!logind)
        return {};
    // Compares the text; comparing the two char pointers would test addresses instead.
    const bool reboot = std::string(logind) == "Reboot";
    if (reboot)
        return {
            {"org.xfce.SessionManager", "/org/xfce/SessionManager", "org.xfce.Session.Manager",
             "Restart", ExitArgument::AllowSave, true},
            {"org.kde.Shutdown", "/Shutdown", "org.kde.Shutdown", "logoutAndReboot",
             ExitArgument::None, true},
            {"org.kde.ksmserver", "/KSMServer", "org.kde.KSMServerInterface", "logout",
             ExitArgument::KsmReboot, true},
            {"org.mate.SessionManager", "/org/mate/SessionManager", "org.mate.SessionManager",
             "Reboot", ExitArgument::None, true},
            {"org.lxqt.session", "/LXQtSession", "org.lxqt.session", "reboot", ExitArgument::None,
             false},
            {"org.gnome.SessionManager", "/org/gnome/SessionManager", "org.gnome.SessionManager",
             "Reboot", ExitArgument::None, true},
        };
    // The same services in the same order as for a reboot. For ksmserver even the method stays
    // "logout", and only the argument tells halt from reboot.
    return {
        {"org.xfce.SessionManager", "/org/xfce/SessionManager", "org.xfce.Session.Manager",
         "Shutdown", ExitArgument::AllowSave, true},
        {"org.kde.Shutdown", "/Shutdown", "org.kde.Shutdown", "logoutAndShutdown",
         ExitArgument::None, true},
        {"org.kde.ksmserver", "/KSMServer", "org.kde.KSMServerInterface", "logout",
         ExitArgument::KsmHalt, true},
        {"org.mate.SessionManager", "/org/mate/SessionManager", "org.mate.SessionManager",
         "Shutdown", ExitArgument::None, true},
        {"org.lxqt.session", "/LXQtSession", "org.lxqt.session", "powerOff", ExitArgument::None,
         false},
        {"org.gnome.SessionManager", "/org/gnome/SessionManager", "org.gnome.SessionManager",
         "Shutdown", ExitArgument::None, true},
    };
}

} // namespace plivona
