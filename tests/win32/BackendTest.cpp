// The Win32 system calls under Wine: hotkeys owned by a window, presses
// from another process, the shell's open, UTF-16 text, the commands' calls.
#include "app/platform/Services.h"
#include "app/platform/win32/Commands.h"
#include "app/platform/win32/Hotkeys.h"
#include "app/platform/win32/WideText.h"
#include "tests/support/HotkeyContract.h"
#include "tests/support/TempDir.h"
#include "tests/win32/Win32Env.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

using namespace plivona;
using namespace plivona::test;

namespace {

std::optional<int> WaitForNotice(HWND window, int ms)
{
    std::optional<int> id;
    PumpUntil(ms, [&](const MSG& msg) {
        id = win32::HotkeyNoticeId(msg, window);
        return id.has_value();
    });
    return id;
}

// Puts the current directory back, so that the temporary folder can go.
struct CurrentDirectoryGuard {
    std::filesystem::path saved = std::filesystem::current_path();
    ~CurrentDirectoryGuard() { std::filesystem::current_path(saved); }
};

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

TEST(Win32Hotkeys, CodesOutsideTheProgramsRangeAreRefusedBeforeTheSystem)
{
    // The system itself would take several of these (Wine takes vk 0, 255,
    // MOD_WIN and unknown bits); the backend must not.
    struct Case { unsigned modifiers; int vk; } cases[] = {
        {kModControl, 0}, {kModControl, 255}, {kModControl, -1}, {kModControl, 256},
        {8, 'K'}, {kModAlt | 8, 'K'}, {16, 'K'}, {0xFFFFFFFFu, 'K'},
    };
    HiddenWindow window;
    win32::Hotkeys hotkeys;
    hotkeys.setWindow(window.hwnd());
    for (const auto& c : cases) {
        EXPECT_FALSE(hotkeys.add(700, c.modifiers, c.vk)) << c.modifiers << " " << c.vk;
        EXPECT_EQ(hotkeys.lastError(), static_cast<unsigned long>(ERROR_INVALID_PARAMETER));
    }
    // Inside the range, codes that name no key of the key table are refused
    // too; the table's own lowest and highest codes are taken.
    for (const int vk : {1, int('a'), 200, 254}) {
        EXPECT_FALSE(hotkeys.add(700, kModControl, vk)) << vk;
        EXPECT_EQ(hotkeys.lastError(), static_cast<unsigned long>(ERROR_INVALID_PARAMETER));
    }
    EXPECT_TRUE(hotkeys.add(701, kModControl | kModAlt | kModShift, kVkReturn));
    EXPECT_TRUE(hotkeys.add(702, kModControl | kModAlt | kModShift, VK_F12));
    hotkeys.remove(701);
    hotkeys.remove(702);
}

// The seam's rules, on the system calls alone.  Wine would take (0, 0) as a
// combination of its own and refuse it for a second id.
TEST(Win32Hotkeys, FollowTheSeamsContract)
{
    HiddenWindow window;
    win32::Hotkeys hotkeys;
    hotkeys.setWindow(window.hwnd());
    RunHotkeyContract([&](int id, unsigned modifiers, int vk) { return hotkeys.add(id, modifiers, vk); },
                      [&](int id) { hotkeys.remove(id); });
}

TEST(Win32Hotkeys, ASecondIdForAHeldCombinationIsRefusedUntilTheFirstIsWithdrawn)
{
    HiddenWindow first, second;
    win32::Hotkeys a, b;
    a.setWindow(first.hwnd());
    b.setWindow(second.hwnd());
    ASSERT_TRUE(a.add(15, kModControl | kModAlt, VK_F9));
    EXPECT_FALSE(a.add(31, kModControl | kModAlt, VK_F9));
    EXPECT_EQ(a.lastError(), 1409u);
    // An id holds one combination: a second one for it is refused, and
    // the first still answers.
    EXPECT_FALSE(a.add(15, kModControl | kModAlt, VK_F10));
    EXPECT_EQ(a.lastError(), 1409u);
    EXPECT_FALSE(b.add(15, kModControl | kModAlt, VK_F9));
    EXPECT_EQ(b.lastError(), 1409u);
    // Withdrawing an id that was never registered is harmless.
    a.remove(999);
    a.remove(15);
    EXPECT_TRUE(b.add(15, kModControl | kModAlt, VK_F9));
    b.remove(15);
}

TEST(Win32Hotkeys, APressFromAnotherProcessReachesTheOwnerWithItsId)
{
    HiddenWindow window;
    win32::Hotkeys hotkeys;
    hotkeys.setWindow(window.hwnd());
    ASSERT_TRUE(hotkeys.add(319, kModAlt | kModControl | kModShift, kVkReturn));
    ASSERT_TRUE(hotkeys.add(143, kModControl, VK_F11));

    ASSERT_EQ(PressKeys(kVkReturn, kModAlt | kModControl | kModShift), 0u);
    EXPECT_EQ(WaitForNotice(window.hwnd(), 5000), std::optional<int>(319));
    ASSERT_EQ(PressKeys(VK_F11, kModControl), 0u);
    EXPECT_EQ(WaitForNotice(window.hwnd(), 5000), std::optional<int>(143));

    // The same key with another modifier, and a withdrawn hotkey, give none.
    ASSERT_EQ(PressKeys(VK_F11, kModShift), 0u);
    EXPECT_EQ(WaitForNotice(window.hwnd(), 1000), std::nullopt);
    hotkeys.remove(319);
    ASSERT_EQ(PressKeys(kVkReturn, kModAlt | kModControl | kModShift), 0u);
    EXPECT_EQ(WaitForNotice(window.hwnd(), 1000), std::nullopt);
    hotkeys.remove(143);
}

TEST(Win32Hotkeys, NoticesForAnotherWindowOrOfAnotherKindAreNotOurs)
{
    HiddenWindow window, other;
    MSG msg{};
    msg.hwnd = window.hwnd();
    msg.message = WM_HOTKEY;
    msg.wParam = 303;
    EXPECT_EQ(win32::HotkeyNoticeId(msg, window.hwnd()), std::optional<int>(303));
    EXPECT_EQ(win32::HotkeyNoticeId(msg, other.hwnd()), std::nullopt);
    msg.message = WM_KEYDOWN;
    EXPECT_EQ(win32::HotkeyNoticeId(msg, window.hwnd()), std::nullopt);
}

TEST(Win32Text, CyrillicAndEveryPlaneSurviveTheWideRoundTrip)
{
    const std::string texts[] = {"  Кнопки отключены!  ", "Plivona (информация)", "Ёё № €",
                                 "C:\\Программы\\игра.exe", "😀", ""};
    for (const auto& text : texts) {
        const std::wstring wide = win32::Widen(text);
        EXPECT_EQ(win32::Narrow(wide), text);
    }
    EXPECT_EQ(win32::Widen("Нет"), L"\u041d\u0435\u0442");
    // Broken UTF-8 becomes replacement characters, it is not dropped.
    EXPECT_EQ(win32::Widen("a\xff" "b"), L"a\uFFFDb");
}

TEST(Win32Shell, OpenStartsTheTargetItselfWithoutAShell)
{
    // Characters that a command line would take for its own (&, ^, ()) and
    // Cyrillic in the folder and the name: the target is started as
    // written, with no parameters, in this program's current directory.
    // (Wine's shell expands %NAME% in the file name, so none is used here.)
    TempDir dir;
    const CurrentDirectoryGuard back;
    const auto folder = dir.path() / L"Папка & (1)";
    std::filesystem::create_directory(folder);
    const auto target = folder / L"проба ^1.exe";
    std::filesystem::copy_file(ProbePath(), target);
    ASSERT_TRUE(SetCurrentDirectoryW(dir.path().wstring().c_str()));

    const auto result = win32::ShellOpen(nullptr, Utf8(target), "open", kShowNormal);
    EXPECT_GT(result, 32);
    const auto marker = dir.path() / L"probe-ran.txt";
    PumpUntil(10000, [&](const MSG&) { return std::filesystem::exists(marker); });
    for (int i = 0; i < 100 && !std::filesystem::exists(marker); ++i)
        Sleep(100);
    ASSERT_TRUE(std::filesystem::exists(marker));
    EXPECT_EQ(ReadAll(marker), Utf8(target) + "\n0\n");

    // A relative name is looked up in the current directory; the default
    // action (no verb) opens it too.
    std::filesystem::remove(marker);
    ASSERT_TRUE(SetCurrentDirectoryW(folder.wstring().c_str()));
    EXPECT_GT(win32::ShellOpen(nullptr, "проба ^1.exe", "", kShowNormal), 32);
    const auto marker2 = folder / L"probe-ran.txt";
    for (int i = 0; i < 100 && !std::filesystem::exists(marker2); ++i)
        Sleep(100);
    EXPECT_TRUE(std::filesystem::exists(marker2));
    // The started copies may still be ending in that folder; it goes once
    // they have.
    std::filesystem::current_path(dir.path());
    std::error_code busy;
    for (int i = 0; i < 100; ++i) {
        std::filesystem::remove_all(folder, busy);
        if (!busy)
            break;
        Sleep(100);
    }
    EXPECT_FALSE(busy) << busy.message();
}

TEST(Win32Shell, AMissingTargetIsRefusedQuietly)
{
    TempDir dir;
    EXPECT_LE(win32::ShellOpen(nullptr, Utf8(dir.path() / L"нет такого.exe"), "open", kShowNormal), 32);
}

TEST(Win32Commands, TheCallsReturnWithoutTheHardware)
{
    // No CD drive under Wine: both door commands come back with an error
    // and without waiting.
    EXPECT_NE(win32::SendMci(nullptr, "Set cdaudio door open wait"), 0u);
    EXPECT_NE(win32::SendMci(nullptr, "Set cdaudio door closed wait"), 0u);
    // The privilege name is looked up by its wide name; an unknown one fails.
    EXPECT_TRUE(win32::EnablePrivilege("SeShutdownPrivilege"));
    EXPECT_FALSE(win32::EnablePrivilege("SeNoSuchPrivilege"));
    // Low byte: the major version, next byte: the minor one.
    const std::uint32_t version = win32::SystemVersion();
    EXPECT_GE(version & 0xFF, 5u);
}

namespace {

std::vector<WPARAM> g_systemCommands;

LRESULT CALLBACK RecordSystemCommands(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SYSCOMMAND) {
        g_systemCommands.push_back(wParam & 0xFFF0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

TEST(Win32Commands, TheScreenSaverIsAskedOfTheGivenWindow)
{
    // The system starts the saver when the window's own handling of the
    // request reaches the default one; here the window only records it.
    HiddenWindow window;
    SetWindowLongPtrW(window.hwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordSystemCommands));
    g_systemCommands.clear();
    win32::StartScreenSaver(window.hwnd());
    EXPECT_EQ(g_systemCommands, std::vector<WPARAM>{SC_SCREENSAVE});
    SetWindowLongPtrW(window.hwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DefWindowProcW));
}
