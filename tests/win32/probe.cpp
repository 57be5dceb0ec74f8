// A small Windows helper for the tests under Wine.
//
//   plivona_probe press VK MODS   presses the key with the modifier mask
//                                 (1 Alt, 2 Control, 4 Shift) through
//                                 SendInput, the way a keyboard does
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

int WriteMarker(int argc)
{
    wchar_t self[MAX_PATH * 4];
    const DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH * 4);
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, self, static_cast<int>(n), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, self, static_cast<int>(n), utf8.data(), bytes, nullptr, nullptr);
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
    return WriteMarker(argc);
}
