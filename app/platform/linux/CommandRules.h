// How the Linux backend reads the standard commands' Windows-shaped
// arguments: pure rules, free of Qt and of the system.
#pragma once

#include <string_view>
#include <vector>

namespace plivona {

// The kernel's CD-ROM request a media-control string stands for.
enum class CdRequest { None, Eject, CloseTray };
CdRequest CdRequestFor(std::string_view command);

// The logind manager method for the shutdown flags: "PowerOff" for a
// shutdown or power-off, "Reboot" for a reboot, nullptr when logging off
// (which has no counterpart here) or no action is asked.
const char* LogindMethodFor(unsigned exitFlags);

// How a desktop's session manager is asked to end the session and power
// off (or reboot), so that the other programs can save first: its service,
// object, interface and method, and what the call carries.
enum class ExitArgument {
    None,
    AllowSave,    // (b) true: the programs may save (xfce4-session)
    KsmHalt,      // (iii) no confirmation, halt, now (ksmserver)
    KsmReboot,    // (iii) no confirmation, reboot, now
};
struct SessionExitCall {
    const char* service;
    const char* path;
    const char* interface;
    const char* method;
    ExitArgument argument;
    bool answers; // false: the method sends no answer (lxqt-session)
};
// The calls for the shutdown flags, in the order they are tried, each where
// its service runs; empty where the flags ask for neither.
std::vector<SessionExitCall> SessionExitCallsFor(unsigned exitFlags);

} // namespace plivona
