// A small Windows helper for the tests under Wine.
//
//   plivona_probe press VK MODS   presses the key with the modifier mask
//                                 (1 Alt, 2 Control, 4 Shift) through
//                                 SendInput, the way a keyboard does
//   plivona_probe type TEXT       types TEXT through SendInput, character by
//                                 character (Unicode input)
//   plivona_probe taskbar [WINDOW]
//                                 prints the caption of every window that
//                                 has a taskbar button, one a line (UTF-8,
//                                 "(untitled)" for an empty caption);
//                                 with WINDOW, first waits (up to 20 s) until
//                                 a window of that caption is visible
//   plivona_probe clipboard       prints the text on the clipboard (UTF-8)
//   plivona_probe windows         prints every top-level window, one a line:
//                                 handle, process, style, extended style,
//                                 owner, visible, class and caption (UTF-8)
//   plivona_probe [anything]      started as a target: writes its own path
//                                 and its argument count into probe-ran.txt
//                                 in its current directory (UTF-8)
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

void Key(std::vector<INPUT>& inputs, WORD vk, bool up)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    inputs.push_back(input);
}

int Press(int vk, int modifiers)
{
    const WORD mods[] = {VK_MENU, VK_CONTROL, VK_SHIFT};
    std::vector<INPUT> inputs;
    for (int i = 0; i < 3; ++i)
        if (modifiers & (1 << i))
            Key(inputs, mods[i], false);
    Key(inputs, static_cast<WORD>(vk), false);
    Key(inputs, static_cast<WORD>(vk), true);
    for (int i = 2; i >= 0; --i)
        if (modifiers & (1 << i))
            Key(inputs, mods[i], true);
    const UINT sent = SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    // Give the system time to turn the presses into notices before the
    // caller looks.
    Sleep(200);
    return sent == inputs.size() ? 0 : 1;
}

int Type(const wchar_t* text)
{
    std::vector<INPUT> inputs;
    for (const wchar_t* c = text; *c; ++c)
        for (const bool up : {false, true}) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wScan = *c;
            input.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
            inputs.push_back(input);
        }
    const UINT sent = SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    Sleep(200);
    return sent == inputs.size() ? 0 : 1;
}

std::string Utf8(const wchar_t* text, int length)
{
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, utf8.data(), bytes, nullptr, nullptr);
    return utf8;
}

// The shell gives a taskbar button to each visible top-level window that is
// owned by no other window and is no tool window, and to each one marked as
// an application window.  The windows of the shell's own process are left
// out, as Wine's taskbar leaves them out: the desktop, the tray and, under
// Wine with an X tray host, a visible untitled stand-in for the host's window
// that docks the tray icons.
struct TaskbarList {
    DWORD shellProcess = 0;
    std::string captions;
};

BOOL CALLBACK AddTaskbarButton(HWND window, LPARAM data)
{
    auto& list = *reinterpret_cast<TaskbarList*>(data);
    const LONG_PTR exStyle = GetWindowLongPtrW(window, GWL_EXSTYLE);
    if (!IsWindowVisible(window))
        return TRUE;
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (list.shellProcess && process == list.shellProcess)
        return TRUE;
    if (!(exStyle & WS_EX_APPWINDOW) && (GetWindow(window, GW_OWNER) || (exStyle & WS_EX_TOOLWINDOW)))
        return TRUE;
    wchar_t caption[512];
    const int n = GetWindowTextW(window, caption, 512);
    list.captions += (n > 0 ? Utf8(caption, n) : std::string("(untitled)")) + "\n";
    return TRUE;
}

int ListTaskbar(const wchar_t* waitFor)
{
    for (int i = 0; waitFor && i < 400; ++i) {
        const HWND window = FindWindowW(nullptr, waitFor);
        if (window && IsWindowVisible(window))
            break;
        Sleep(50);
    }
    TaskbarList list;
    if (const HWND shell = FindWindowW(L"Shell_TrayWnd", nullptr))
        GetWindowThreadProcessId(shell, &list.shellProcess);
    EnumWindows(AddTaskbarButton, reinterpret_cast<LPARAM>(&list));
    DWORD written = 0;
    return WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), list.captions.data(),
                     static_cast<DWORD>(list.captions.size()), &written, nullptr) ? 0 : 1;
}

BOOL CALLBACK AddWindow(HWND window, LPARAM list)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    wchar_t caption[512];
    const int n = GetWindowTextW(window, caption, 512);
    wchar_t className[256];
    const int c = GetClassNameW(window, className, 256);
    char line[200];
    std::snprintf(line, sizeof line, "%p pid %lu style %08lx ex %08lx owner %p %s ",
                  static_cast<void*>(window), process,
                  static_cast<unsigned long>(GetWindowLongPtrW(window, GWL_STYLE)),
                  static_cast<unsigned long>(GetWindowLongPtrW(window, GWL_EXSTYLE)),
                  static_cast<void*>(GetWindow(window, GW_OWNER)),
                  IsWindowVisible(window) ? "visible" : "hidden");
    *reinterpret_cast<std::string*>(list) +=
        line + Utf8(className, c) + " [" + Utf8(caption, n) + "]\n";
    return TRUE;
}

int ListWindows()
{
    std::string list;
    EnumWindows(AddWindow, reinterpret_cast<LPARAM>(&list));
    DWORD written = 0;
    return WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), list.data(), static_cast<DWORD>(list.size()),
                     &written, nullptr) ? 0 : 1;
}

int PrintClipboard()
{
    if (!OpenClipboard(nullptr))
        return 1;
    std::string text;
    bool found = false;
    if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* wide = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = Utf8(wide, static_cast<int>(std::wcslen(wide)));
            found = true;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    DWORD written = 0;
    return found && WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(),
                              static_cast<DWORD>(text.size()), &written, nullptr) ? 0 : 1;
}

int WriteMarker(int argc)
{
    wchar_t self[MAX_PATH * 4];
    const DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH * 4);
    const std::string utf8 = Utf8(self, static_cast<int>(n));
    FILE* f = _wfopen(L"probe-ran.txt.part", L"wb");
    if (!f)
        return 1;
    std::fprintf(f, "%s\n%d\n", utf8.c_str(), argc - 1);
    std::fclose(f);
    return MoveFileExW(L"probe-ran.txt.part", L"probe-ran.txt", MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}

} // namespace

int main()
{
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argc == 4 && std::wcscmp(argv[1], L"press") == 0)
        return Press(std::wcstol(argv[2], nullptr, 0), std::wcstol(argv[3], nullptr, 0));
    if (argc == 3 && std::wcscmp(argv[1], L"type") == 0)
        return Type(argv[2]);
    if ((argc == 2 || argc == 3) && std::wcscmp(argv[1], L"taskbar") == 0)
        return ListTaskbar(argc == 3 ? argv[2] : nullptr);
    if (argc == 2 && std::wcscmp(argv[1], L"clipboard") == 0)
        return PrintClipboard();
    if (argc == 2 && std::wcscmp(argv[1], L"windows") == 0)
        return ListWindows();
    return WriteMarker(argc);
}
