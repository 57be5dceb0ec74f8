// The order of the system calls a save makes on Windows, seen from inside the
// process: the calls of the file code go through the import table, whose
// entries for WriteFile, FlushFileBuffers and MoveFileEx are pointed at the
// recorders below before the save and put back after it.
//
// A replaced file survives a power loss only when the temporary file's new
// text is on the disk (FlushFileBuffers) before MoveFileEx makes it the
// file.  Nothing else in the tests can tell a save that skips the flush from
// one that does not.
#include "bindings/TextFile.h"
#include "tests/support/TempDir.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// The import table's entries, as the linker names them.
extern "C" {
extern decltype(&WriteFile) __imp_WriteFile;
extern decltype(&FlushFileBuffers) __imp_FlushFileBuffers;
extern decltype(&MoveFileExW) __imp_MoveFileExW;
extern decltype(&MoveFileExA) __imp_MoveFileExA;
}

namespace {

struct Call {
    std::string what; // "write", "flush", "move"
    std::string name; // the file's name (move: from)
    std::string to;   // move: the new name
    std::string text; // flush: the file's whole text at that moment
    bool sameFolder = true; // move: from and to in one folder
};

std::vector<Call> g_calls;
decltype(&WriteFile) g_realWrite;
decltype(&FlushFileBuffers) g_realFlush;
decltype(&MoveFileExW) g_realMove;
decltype(&MoveFileExA) g_realMoveA;

fs::path PathOfHandle(HANDLE handle)
{
    wchar_t buffer[MAX_PATH * 2];
    const DWORD n = GetFinalPathNameByHandleW(handle, buffer, MAX_PATH * 2, FILE_NAME_NORMALIZED);
    return n == 0 || n >= MAX_PATH * 2 ? fs::path() : fs::path(std::wstring(buffer, n));
}

std::string TextOf(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

BOOL WINAPI RecordWrite(HANDLE handle, LPCVOID data, DWORD size, LPDWORD written, LPOVERLAPPED overlapped)
{
    const std::string name = PathOfHandle(handle).filename().string();
    if (g_calls.empty() || g_calls.back().what != "write" || g_calls.back().name != name)
        g_calls.push_back({"write", name, {}, {}});
    return g_realWrite(handle, data, size, written, overlapped);
}

BOOL WINAPI RecordFlush(HANDLE handle)
{
    const fs::path path = PathOfHandle(handle);
    g_calls.push_back({"flush", path.filename().string(), {}, TextOf(path)});
    return g_realFlush(handle);
}

BOOL WINAPI RecordMove(LPCWSTR from, LPCWSTR to, DWORD flags)
{
    const fs::path a = fs::absolute(from), b = fs::absolute(to);
    Call call{"move", a.filename().string(), b.filename().string(), {}};
    call.sameFolder = a.parent_path() == b.parent_path();
    g_calls.push_back(std::move(call));
    return g_realMove(from, to, flags);
}

BOOL WINAPI RecordMoveA(LPCSTR from, LPCSTR to, DWORD flags)
{
    const fs::path a = fs::absolute(from), b = fs::absolute(to);
    Call call{"move", a.filename().string(), b.filename().string(), {}};
    call.sameFolder = a.parent_path() == b.parent_path();
    g_calls.push_back(std::move(call));
    return g_realMoveA(from, to, flags);
}

template <typename Function>
void Point(Function*& entry, Function* to)
{
    DWORD old = 0;
    ASSERT_TRUE(VirtualProtect(&entry, sizeof entry, PAGE_READWRITE, &old));
    entry = to;
    VirtualProtect(&entry, sizeof entry, old, &old);
}

// The calls one save makes; consecutive writes to one file count once.
std::vector<Call> RecordSave(const std::string& path, const std::string& text, bool& ok)
{
    g_calls.clear();
    g_realWrite = __imp_WriteFile;
    g_realFlush = __imp_FlushFileBuffers;
    g_realMove = __imp_MoveFileExW;
    g_realMoveA = __imp_MoveFileExA;
    Point(__imp_WriteFile, &RecordWrite);
    Point(__imp_FlushFileBuffers, &RecordFlush);
    Point(__imp_MoveFileExW, &RecordMove);
    Point(__imp_MoveFileExA, &RecordMoveA);
    ok = plivona::WriteFileAtomic(path, text);
    Point(__imp_WriteFile, g_realWrite);
    Point(__imp_FlushFileBuffers, g_realFlush);
    Point(__imp_MoveFileExW, g_realMove);
    Point(__imp_MoveFileExA, g_realMoveA);
    return g_calls;
}

} // namespace

TEST(SaveOrder, TheNewTextReachesTheDiskBeforeItReplacesTheFile)
{
    for (const bool oldFile : {false, true}) {
        SCOPED_TRACE(oldFile ? "a file replaced" : "a new file");
        plivona::test::TempDir dir;
        const std::string target = dir.file("Config.pv");
        if (oldFile)
            dir.write("Config.pv", "the old text\r\n");
        const std::string text = "Config*Plvn_V1.0*->Start\r\n" + std::string(3000000, 'x') + "\r\n";

        bool ok = false;
        const std::vector<Call> calls = RecordSave(target, text, ok);
        ASSERT_TRUE(ok);
        std::vector<std::string> described;
        for (const Call& c : calls)
            described.push_back(c.what + " " + c.name + (c.to.empty() ? "" : " -> " + c.to));
        EXPECT_EQ(described, (std::vector<std::string>{"write Config.pv.tmp", "flush Config.pv.tmp",
                                                       "move Config.pv.tmp -> Config.pv"}));
        for (const Call& c : calls) {
            if (c.what == "flush") {
                EXPECT_TRUE(c.text == text) << "flushed " << c.text.size() << " of " << text.size()
                                            << " bytes";
            }
            if (c.what == "move") {
                EXPECT_TRUE(c.sameFolder) << "the temporary file is not beside the file";
            }
        }
        EXPECT_TRUE(dir.read("Config.pv") == text);
        EXPECT_FALSE(fs::exists(dir.file("Config.pv.tmp")));
    }
}
