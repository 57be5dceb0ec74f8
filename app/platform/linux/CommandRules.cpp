/*
 * Turns Windows-shaped command arguments into what Linux can act on: a whole-string match picks
 * the CD request, and flag bits pick the logind method name.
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
    const std::string text(command);
    if (strcasecmp(text.c_str(), "Set cdaudio door open wait") == 0)
        return CdRequest::Eject;
    if (strcasecmp(text.c_str(), "Set cdaudio door closed wait") == 0)
        return CdRequest::CloseTray;
    return CdRequest::None;
}

const char* LogindMethodFor(unsigned exitFlags)
{
    constexpr unsigned kReboot = 0x02;
    constexpr unsigned kPowerOff = 0x08;
    // Tested before the reboot bit, so flags carrying both 0x08 and 0x02 give PowerOff, not
    // Reboot.
    if (exitFlags & (kExitShutdown | kPowerOff))
        return "PowerOff";
    if (exitFlags & kReboot)
        return "Reboot";
    return nullptr;
}

} // namespace plivona
