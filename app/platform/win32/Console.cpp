#include "app/platform/win32/Console.h"

#include <windows.h>

#include <cstdio>

namespace plivona::win32 {

void UseParentConsole()
{
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (out != nullptr && out != INVALID_HANDLE_VALUE)
        return; // redirected to a file or a pipe
    if (AttachConsole(ATTACH_PARENT_PROCESS))
        (void)std::freopen("CONOUT$", "w", stdout);
}

} // namespace plivona::win32
