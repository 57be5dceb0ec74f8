// What the Win32 tests share: a hidden window of their own, a message pump
// with a deadline, the probe helper beside the test program, and UTF-8 paths.
#pragma once

#include "app/platform/win32/WideText.h"

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace plivona::test {

// A plain top-level window that nobody sees.
class HiddenWindow {
public:
    HiddenWindow()
    {
        static const bool registered = [] {
            WNDCLASSW wc{};
            wc.lpfnWndProc = DefWindowProcW;
            wc.hInstance = GetModuleHandleW(nullptr);
            wc.lpszClassName = L"PlivonaTestWindow";
            return RegisterClassW(&wc) != 0;
        }();
        (void)registered;
        m_hwnd = CreateWindowExW(0, L"PlivonaTestWindow", L"test", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10,
                                 nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    }
    ~HiddenWindow() { DestroyWindow(m_hwnd); }
    HiddenWindow(const HiddenWindow&) = delete;
    HiddenWindow& operator=(const HiddenWindow&) = delete;
    HWND hwnd() const { return m_hwnd; }

private:
    HWND m_hwnd = nullptr;
};

// Pumps this thread's messages, handing each to `seen` (true: stop), until
// `ms` milliseconds have passed.  Returns whether `seen` stopped it.
inline bool PumpUntil(int ms, const std::function<bool(const MSG&)>& seen)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (seen(msg))
                return true;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    return false;
}

inline std::filesystem::path SelfFolder()
{
    wchar_t self[MAX_PATH * 4];
    GetModuleFileNameW(nullptr, self, MAX_PATH * 4);
    return std::filesystem::path(self).parent_path();
}

inline std::filesystem::path ProbePath()
{
    return SelfFolder() / L"plivona_probe.exe";
}

// Runs the probe to completion with the command line's arguments.
inline DWORD RunProbe(const std::wstring& arguments)
{
    std::wstring line = L"\"" + ProbePath().wstring() + L"\" " + arguments;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return GetLastError() | 0x80000000u;
    WaitForSingleObject(pi.hProcess, 20000);
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return code;
}

inline DWORD PressKeys(int vk, unsigned modifiers)
{
    return RunProbe(L"press " + std::to_wstring(vk) + L" " + std::to_wstring(modifiers));
}

inline std::string Utf8(const std::filesystem::path& path)
{
    return win32::Narrow(path.wstring());
}

} // namespace plivona::test
