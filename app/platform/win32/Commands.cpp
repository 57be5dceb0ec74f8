/*
 * Wraps single Windows calls, widening UTF-8 texts on the way and turning results into plain
 * integers or bools. The functions share no state of their own, but RequestShutdown depends on the
 * process token: flags that restart or power off need the shutdown privilege enabled beforehand,
 * which EnablePrivilege can do.
 */
#include "app/platform/win32/Commands.h"

#include "app/platform/win32/WideText.h"

#include <mmsystem.h>
#include <shellapi.h>

namespace plivona::win32 {

std::intptr_t ShellOpen(HWND window, const std::string& target, const std::string& verb,
                        int showCmd)
{
    const std::wstring file = Widen(target);
    const std::wstring operation = Widen(verb);
    // The default action is asked for with a null verb, so an empty one is not passed on as text.
    const HINSTANCE result = ShellExecuteW(window, verb.empty() ? nullptr : operation.c_str(),
                                           file.c_str(), nullptr, nullptr, showCmd);
    return reinterpret_cast<std::intptr_t>(result);
}

void ActivateLayout(int hkl, unsigned flags)
{
    // Going through intptr_t sign-extends the value to pointer width, so -1 stays -1 in a 64-bit
    // build.
    ActivateKeyboardLayout(reinterpret_cast<HKL>(static_cast<std::intptr_t>(hkl)), flags);
}

void StartScreenSaver(HWND window)
{
    SendMessageW(window, WM_SYSCOMMAND, SC_SCREENSAVE, 0);
}

bool EnablePrivilege(const std::string& privilegeName)
{
    HANDLE token = nullptr;
    const bool opened =
        OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token);
    TOKEN_PRIVILEGES privileges{};
    const bool found =
        LookupPrivilegeValueW(nullptr, Widen(privilegeName).c_str(), &privileges.Privileges[0].Luid);
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    bool adjusted = false;
    if (opened) {
        // The call can succeed without enabling the privilege and tells so only through
        // GetLastError(), so both are checked, before CloseHandle() could change the error.
        adjusted = AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr)
                   && GetLastError() == ERROR_SUCCESS;
        CloseHandle(token);
    }
    return opened && found && adjusted;
}

bool RequestShutdown(unsigned flags)
{
    // True means the request was accepted; the shutdown itself goes on asynchronously.
    return ExitWindowsEx(flags, 0) != 0;
}

unsigned long SendMci(HWND window, const std::string& command)
{
    return mciSendStringW(Widen(command).c_str(), nullptr, 0, window);
}

std::uint32_t SystemVersion()
{
    return static_cast<std::uint32_t>(GetVersion());
}

} // namespace plivona::win32
