// The standard commands that Linux answers without X: power-off through
// logind, the CD tray through the kernel, the kernel's version.
#pragma once

#include <cstdint>
#include <string>

namespace plivona {

// Asks logind for an ordinary power-off (or reboot) for the shutdown flags;
// other programs are asked to end as usual, never forced.  Not awaited.
void RequestSystemExit(unsigned exitFlags);

// Opens or closes the CD tray for a media-control string.  Failures stay
// silent.
void SendCdCommand(const std::string& command);

// The running kernel's version in the layout of Windows' GetVersion.
std::uint32_t KernelVersion();

} // namespace plivona
