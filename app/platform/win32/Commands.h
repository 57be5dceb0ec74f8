// The shell's open and the standard commands' system calls, with the
// program's UTF-8 texts handed to the wide-character functions.  `window` is
// the main window (the shell's owner, the screen saver's and the media
// control's window).
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace plivona::win32 {

// ShellExecuteW with no parameters and no directory; an empty verb is the
// default action.  Returns the shell's result (> 32: it took the request).
std::intptr_t ShellOpen(HWND window, const std::string& target, const std::string& verb,
                        int showCmd);

void ActivateLayout(int hkl, unsigned flags);
void StartScreenSaver(HWND window);
// Enables the named privilege in the process token; false when any step
// failed (the program goes on regardless).
bool EnablePrivilege(const std::string& privilegeName);
bool RequestShutdown(unsigned flags);
// mciSendStringW with no return buffer; returns the media control's error.
unsigned long SendMci(HWND window, const std::string& command);
std::uint32_t SystemVersion();

} // namespace plivona::win32
