// How the Linux backend reads the standard commands' Windows-shaped
// arguments: pure rules, free of Qt and of the system.
#pragma once

#include <string_view>

namespace plivona {

// The kernel's CD-ROM request a media-control string stands for.
enum class CdRequest { None, Eject, CloseTray };
CdRequest CdRequestFor(std::string_view command);

// The logind manager method for the shutdown flags: "PowerOff" for a
// shutdown or power-off, "Reboot" for a reboot, nullptr when logging off
// (which has no counterpart here) or no action is asked.
const char* LogindMethodFor(unsigned exitFlags);

} // namespace plivona
