// The order of the system calls a save makes, seen from inside the process:
// write(), fsync() and rename() are wrapped at link time (-Wl,--wrap, see
// tests/CMakeLists.txt), so every call the file code makes passes through
// the recorders below before it reaches the C library.
//
// A replaced file survives a power loss only when the temporary file's new
// text is on the disk before the rename makes it the file, and the rename
// itself only when its folder is synced after it.  Nothing else in the tests
// can tell a save that skips either sync from one that does not.
#include "bindings/TextFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Call {
    std::string what; // "write", "fsync", "rename"
    std::string path; // the file or folder the descriptor names; rename: from
    std::string to;   // rename: the new name
    std::string text; // fsync of a regular file: its whole text at that moment
};

bool g_recording = false;
std::vector<Call> g_calls;

std::string PathOfDescriptor(int fd)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[PATH_MAX];
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    return n < 0 ? std::string() : std::string(target, static_cast<std::size_t>(n));
}

std::string TextOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

extern "C" {
ssize_t __real_write(int fd, const void* data, size_t size);
int __real_fsync(int fd);
int __real_rename(const char* from, const char* to);

ssize_t __wrap_write(int fd, const void* data, size_t size)
{
    if (g_recording)
        g_calls.push_back({"write", PathOfDescriptor(fd), {}, {}});
    return __real_write(fd, data, size);
}

int __wrap_fsync(int fd)
{
    if (g_recording) {
        Call call{"fsync", PathOfDescriptor(fd), {}, {}};
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
            call.text = TextOf(call.path);
        g_calls.push_back(std::move(call));
    }
    return __real_fsync(fd);
}

int __wrap_rename(const char* from, const char* to)
{
    if (g_recording)
        g_calls.push_back({"rename", fs::absolute(from).lexically_normal().string(),
                           fs::absolute(to).lexically_normal().string(), {}});
    return __real_rename(from, to);
}
} // extern "C"

namespace {

// The calls one save makes; consecutive writes to one file count once.
std::vector<Call> RecordSave(const std::string& path, std::string_view text, bool* ok = nullptr)
{
    g_calls.clear();
    g_recording = true;
    const bool saved = plivona::WriteFileAtomic(path, text);
    g_recording = false;
    if (ok)
        *ok = saved;
    std::vector<Call> calls;
    for (Call& call : g_calls) {
        if (call.what == "write" && !calls.empty() && calls.back().what == "write"
            && calls.back().path == call.path)
            continue;
        calls.push_back(std::move(call));
    }
    return calls;
}

// One line per call, to compare and to show.
std::vector<std::string> Described(const std::vector<Call>& calls)
{
    std::vector<std::string> lines;
    for (const Call& c : calls)
        lines.push_back(c.what + " " + c.path + (c.to.empty() ? "" : " -> " + c.to));
    return lines;
}

} // namespace

TEST(SaveOrder, TheNewTextIsSyncedBeforeTheRenameAndTheFolderAfterIt)
{
    struct Case {
        const char* name;
        bool oldFile;     // a file to replace is there
        bool throughLink; // Config.pv is a link to a file in another folder
    };
    const Case cases[] = {
        {"a new file", false, false},
        {"a file replaced", true, false},
        {"a file behind a symbolic link, in its own folder", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plivona::test::TempDir dir;
        const fs::path base = fs::canonical(dir.path());
        fs::create_directory(base / "real");
        const fs::path folder = c.throughLink ? base / "real" : base;
        const fs::path target = folder / "Config.pv";
        if (c.oldFile)
            std::ofstream(target, std::ios::binary) << "the old text\r\n";
        if (c.throughLink)
            fs::create_symlink(target, base / "Config.pv");
        const fs::path temporary = folder / ".Config.pv.plivona-new";
        const std::string text = "Config*Plvn_V1.0*->Start\r\n" + std::string(100000, 'x') + "\r\n";

        bool ok = false;
        const std::vector<Call> calls = RecordSave((base / "Config.pv").string(), text, &ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(Described(calls),
                  (std::vector<std::string>{"write " + temporary.string(),
                                            "fsync " + temporary.string(),
                                            "rename " + temporary.string() + " -> " + target.string(),
                                            "fsync " + folder.string()}));
        // What was synced is the whole new text.
        for (const Call& call : calls) {
            if (call.what == "fsync" && call.path == temporary.string()) {
                EXPECT_TRUE(call.text == text) << "synced " << call.text.size() << " of "
                                               << text.size() << " bytes";
            }
        }
        EXPECT_TRUE(TextOf(target.string()) == text);
    }
}

TEST(SaveOrder, AFileRewrittenInPlaceIsSyncedWithItsWholeNewText)
{
    // In a folder the user cannot write, the file itself is rewritten: its
    // new text, cut to its length, must be on the disk when the save ends.
    plivona::test::TempDir dir;
    fs::permissions(dir.path(), fs::perms(0755));
    const fs::path folder = fs::canonical(dir.path()) / "ro";
    fs::create_directory(folder);
    const fs::path file = folder / "Config.pv";
    std::ofstream(file, std::ios::binary) << "the old text, longer than the new one\r\n";
    fs::permissions(file, fs::perms(0666));
    fs::permissions(folder, fs::perms(0555));

    // The save runs as another user, in a child: the recorded calls come
    // back through a pipe.
    int channel[2];
    ASSERT_EQ(::pipe(channel), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(channel[0]);
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            _exit(2);
        bool ok = false;
        std::string report;
        for (const Call& call : RecordSave(file.string(), "new\r\n", &ok))
            report += call.what + " " + call.path + (call.what == "fsync" ? " [" + call.text + "]" : "")
                      + "\n";
        report += ok ? "saved\n" : "failed\n";
        const bool sent = __real_write(channel[1], report.data(), report.size())
                          == static_cast<ssize_t>(report.size());
        _exit(sent ? 0 : 3);
    }
    ::close(channel[1]);
    std::string report;
    char buffer[4096];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, static_cast<std::size_t>(n));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    fs::permissions(folder, fs::perms(0755));
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child ended with " << status;
    EXPECT_EQ(report, "write " + file.string() + "\nfsync " + file.string() + " [new\r\n]\nsaved\n");
}
