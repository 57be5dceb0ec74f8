#include "app/platform/Services.h"
#include "bindings/Cp1251.h"
#include "bindings/TextFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <csignal>
#include <filesystem>
#include <set>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace plivona;
using plivona::test::TempDir;

TEST(Cp1251, EveryByteSurvivesTheRoundTrip)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const std::string utf8 = Cp1251::decode(all);
    const auto back = Cp1251::encode(utf8);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, all);
    // The undefined byte keeps its own value rather than becoming '?'.
    EXPECT_EQ(Cp1251::decode("\x98"), "\xC2\x98");
}

TEST(Cp1251, KnownLettersAndRefusedText)
{
    EXPECT_EQ(Cp1251::encode("Нет"), std::string("\xCD\xE5\xF2"));
    EXPECT_EQ(Cp1251::encode("Ёё№€"), std::string("\xA8\xB8\xB9\x88"));
    EXPECT_EQ(Cp1251::decode("\xC0\xFF"), "Ая");
    EXPECT_FALSE(Cp1251::encode("/home/用户/a.sh").has_value());
    EXPECT_FALSE(Cp1251::encode("é").has_value()); // Latin-1 letters are not in the page
    EXPECT_FALSE(Cp1251::encode("\xD0").has_value()); // cut UTF-8
}

TEST(Cp1251, MalformedUtf8IsRefusedNotMisread)
{
    // Each character has one encoding: overlong forms would slip a NUL or a
    // plain letter past every check made on the UTF-8 text.
    const char* malformed[] = {
        "\xC0\x80",         // NUL, overlong
        "\xC1\x81",         // 'A', overlong
        "\xE0\x81\x81",     // 'A', three bytes
        "\xE0\x90\x90",     // 'А' (U+0410), three bytes
        "\xF0\x80\x80\xAF", // '/', four bytes
        "\xED\xA0\x80",     // a UTF-16 surrogate
        "\xF4\x90\x80\x80", // past U+10FFFF
    };
    for (const char* text : malformed) {
        SCOPED_TRACE(testing::PrintToString(std::string(text)));
        EXPECT_FALSE(Cp1251::encode(std::string("x") + text).has_value());
        EXPECT_EQ(Cp1251::encodeLossy(text), "?");
    }
    // The shortest forms still pass.
    EXPECT_EQ(Cp1251::encode("\x7F\xD0\x90\xC2\x98\xE2\x82\xAC"), std::string("\x7F\xC0\x98\x88"));
}

TEST(SplitLines, EveryLineEndEndsOneLine)
{
    struct Case {
        std::string text;
        Lines lines;
    };
    const Case cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},
        {"a\n\r\nb", {"a", "", "b"}},
        {"a\r\rb", {"a", "", "b"}},
        {"\r\n", {""}},
        {"", {}},
        {"error", {"error"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitLines(c.text), c.lines) << testing::PrintToString(c.text);
}

TEST(LineAt, PastTheEndIsEmptyAndLongLinesAreCut)
{
    std::string cyrillic;
    for (int i = 0; i < 4100; ++i)
        cyrillic += "ж";
    const Lines lines{"one", std::string(5000, 'x'), cyrillic};
    EXPECT_EQ(LineAt(lines, 0), "one");
    EXPECT_EQ(LineAt(lines, 3), "");
    EXPECT_EQ(LineAt(lines, 1000), "");
    EXPECT_EQ(LineAt(lines, 1), std::string(4096, 'x'));
    // The cut counts characters, not bytes.
    EXPECT_EQ(Cp1251::length(LineAt(lines, 2)), 4096u);
}

TEST(LoadLines, ALongLineInTheMiddleLosesNoLineAfterIt)
{
    // A 300,000-character path on line 11 once emptied every line after it.
    TempDir dir;
    std::string text;
    std::string longPath = "/home/Пользователь/";
    longPath += std::string(300000 - Cp1251::length(longPath), 'p');
    for (int i = 0; i < 50; ++i)
        text += (i == 11 ? longPath : "line " + std::to_string(i)) + "\r\n";
    dir.write("Config.pv", *Cp1251::encode(text));
    const auto lines = LoadLines(dir.file("Config.pv"), 50);
    ASSERT_TRUE(lines.has_value());
    ASSERT_EQ(lines->size(), 50u);
    EXPECT_EQ(Cp1251::length((*lines)[11]), kMaxLineLength);
    EXPECT_EQ((*lines)[11], Cp1251::left(longPath, kMaxLineLength));
    for (int i = 0; i < 50; ++i) {
        if (i != 11) {
            EXPECT_EQ((*lines)[i], "line " + std::to_string(i));
        }
    }
}

TEST(SaveLines, WritesCodePageBytesWithCrLfAfterEveryLine)
{
    TempDir dir;
    ASSERT_TRUE(SaveLines(dir.file("t.txt"), {"Нет", "", "End"}).ok());
    EXPECT_EQ(dir.read("t.txt"), "\xCD\xE5\xF2\r\n\r\nEnd\r\n");
}

TEST(SaveLines, RefusedTextLeavesTheOldFileWhole)
{
    TempDir dir;
    dir.write("t.txt", "old\r\n");
    const SaveResult result = SaveLines(dir.file("t.txt"), {"ok", "路径"});
    EXPECT_EQ(result.status, SaveResult::Status::Unencodable);
    EXPECT_EQ(result.badLine, 1u);
    EXPECT_EQ(dir.read("t.txt"), "old\r\n");
}

TEST(SaveLines, UnwritableFolderFails)
{
    TempDir dir;
    const SaveResult result = SaveLines(dir.file("no-such-folder/t.txt"), {"x"});
    EXPECT_EQ(result.status, SaveResult::Status::WriteFailed);
}

TEST(ErrorText, FullStopAfterLettersAndDigitsOnly)
{
    struct Case {
        const char* message;
        const char* shown;
    };
    const Case cases[] = {
        {"Cannot open file Config.pv", "Cannot open file Config.pv."},
        {"Cannot open file pv11.pvh", "Cannot open file pv11.pvh."},
        {"Done.", "Done."},
        {"Stop!", "Stop!"},
        {"Файл", "Файл."},
        {"ends in 7", "ends in 7."},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorText(c.message), c.shown);
}

// --- reading only what the program uses, from regular files only ------------

namespace fs = std::filesystem;

// Special files, access rights, killed and concurrent processes and links:
// the POSIX side of reading and writing.
#ifndef _WIN32
TEST(ReadFileBytes, OnlyRegularFilesAreRead)
{
    TempDir dir;
    dir.write("real.pv", "text\r\n");
    fs::create_directory(dir.path() / "folder.pv");
    ASSERT_EQ(mkfifo(dir.file("fifo.pv").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir.path() / "zero.pv");
    fs::create_symlink("folder.pv", dir.path() / "link-to-folder.pv");
    fs::create_symlink("real.pv", dir.path() / "link-to-real.pv");

    // A folder once read as an empty file, a pipe held start-up for good and
    // /dev/zero was read until memory ran out.
    for (const char* name : {"folder.pv", "fifo.pv", "zero.pv", "link-to-folder.pv", "missing.pv"}) {
        EXPECT_EQ(ReadFileBytes(dir.file(name), 50), std::nullopt) << name;
        EXPECT_EQ(LoadLines(dir.file(name), 50), std::nullopt) << name;
    }
    EXPECT_EQ(ReadFileBytes(dir.file("link-to-real.pv"), 50), "text\r\n");
}

TEST(ReadFileBytes, StopsAfterTheLastLineAskedFor)
{
    struct Case {
        std::string text;
        std::size_t maxLines;
        std::string read;
    };
    // Fifteen short lines and a long sixteenth one whose CR is the last
    // byte of the first read (64 KiB); the LF of that line end comes with
    // the next.  Its first 4096 characters are kept.
    std::string shortLines;
    for (int i = 0; i < 15; ++i)
        shortLines += "a\n";
    const std::string first = shortLines + std::string(65535 - shortLines.size(), 'x');
    const std::string firstCut = shortLines + std::string(kMaxLineLength, 'x');
    const std::string x4096(kMaxLineLength, 'x');
    const Case cases[] = {
        {"a\r\nb\r\nc\r\n", 2, "a\r\nb\r\n"},
        {"a\rb\rc", 2, "a\rb\r"},
        {"a\nb\nc", 1, "a\n"},
        {"a\r\n\r\nb", 2, "a\r\n\r\n"},
        {"a\r\nb", 5, "a\r\nb"},
        {"", 3, ""},
        {first + "\r\ny\r\n", 16, firstCut + "\r\n"},
        {first + "\ry\r\n", 16, firstCut + "\r"},
        {first + "\ny", 17, firstCut + "\ny"},
        // Every line is cut to 4096 characters with its line end kept, and
        // the lines after a long one are read all the same: a long line
        // once used up the room of the others.
        {std::string(5000, 'x') + "\r\n", 1, x4096 + "\r\n"},
        {"a\r\n" + std::string(300000, 'x') + "\r\nb\r\nc\r\n", 3, "a\r\n" + x4096 + "\r\nb\r\n"},
        {std::string(70000, 'x') + "\r" + std::string(4097, 'y') + "\nz", 3,
         x4096 + "\r" + std::string(kMaxLineLength, 'y') + "\nz"},
        // A line of exactly 4096 characters is whole; one a character
        // longer loses that character and keeps its line end.
        {x4096 + "\r\n" + x4096 + "x\r\nend", 3, x4096 + "\r\n" + x4096 + "\r\nend"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        dir.write("t.pv", c.text);
        const auto read = ReadFileBytes(dir.file("t.pv"), c.maxLines);
        ASSERT_TRUE(read.has_value());
        EXPECT_TRUE(*read == c.read) << testing::PrintToString(c.text.substr(0, 20)) << " of "
                                     << c.text.size() << " bytes, " << c.maxLines << " lines: read "
                                     << read->size() << " bytes, not " << c.read.size();
    }
}

TEST(ReadFileBytes, HugeFilesGiveOnlyWhatTheProgramReadsBack)
{
    TempDir dir;
    // 200,000 short lines: the fifty asked for and nothing more.
    std::string many;
    for (int i = 0; i < 200000; ++i)
        many += "line " + std::to_string(i) + "\r\n";
    dir.write("many.pv", many);
    const auto lines = LoadLines(dir.file("many.pv"), 50);
    ASSERT_TRUE(lines.has_value());
    ASSERT_EQ(lines->size(), 50u);
    EXPECT_EQ(lines->back(), "line 49");

    // 64 MiB without a line end (a sparse file) is one line: its first 4096
    // characters, the rest passed over.
    {
        std::ofstream(dir.file("huge.pv"));
    }
    fs::resize_file(dir.path() / "huge.pv", std::uintmax_t{1} << 26);
    const auto huge = ReadFileBytes(dir.file("huge.pv"), 50);
    ASSERT_TRUE(huge.has_value());
    EXPECT_EQ(*huge, std::string(kMaxLineLength, '\0'));
}


// --- replacing files ---------------------------------------------------------

namespace {

// The names in a folder.
std::set<std::string> Names(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Runs `body` in a child process, as an ordinary user when the tests run as
// root (root may write into any folder); true when `body` returned true.
template <typename Body>
bool RunUnprivileged(Body body)
{
    const pid_t pid = fork();
    if (pid == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(2);
        _exit(body() ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

TEST(WriteFileAtomic, FolderWithoutWriteAccessRewritesAWritableFileInPlace)
{
    TempDir dir;
    fs::permissions(dir.path(), fs::perms(0755));
    const fs::path folder = dir.path() / "ro";
    fs::create_directory(folder);
    dir.write("ro/Config.pv", "the old text, longer than the new one\r\n");
    dir.write("ro/locked.pvo", "old\r\n");
    fs::permissions(folder / "Config.pv", fs::perms(0666));
    fs::permissions(folder / "locked.pvo", fs::perms(0444));
    fs::permissions(folder, fs::perms(0555));

    EXPECT_TRUE(RunUnprivileged([&] { return SaveLines((folder / "Config.pv").string(), {"new"}).ok(); }));
    EXPECT_EQ(dir.read("ro/Config.pv"), "new\r\n");
    EXPECT_EQ(fs::status(folder / "Config.pv").permissions(), fs::perms(0666));
    // A file it cannot write stays as it was, and a missing one cannot be made.
    EXPECT_FALSE(RunUnprivileged([&] { return SaveLines((folder / "locked.pvo").string(), {"new"}).ok(); }));
    EXPECT_EQ(dir.read("ro/locked.pvo"), "old\r\n");
    EXPECT_FALSE(RunUnprivileged([&] { return SaveLines((folder / "error.pvo").string(), {"new"}).ok(); }));
    EXPECT_EQ(Names(folder), (std::set<std::string>{"Config.pv", "locked.pvo"}));
    fs::permissions(folder, fs::perms(0755));
}

TEST(WriteFileAtomic, SavesKilledHalfwayLeaveNoFilesBehind)
{
    TempDir dir;
    const std::string path = dir.file("Config.pv");
    const std::string text(256 * 1024, 'x');
    for (int round = 0; round < 40; ++round) {
        const pid_t pid = fork();
        if (pid == 0) {
            for (;;)
                WriteFileAtomic(path, text);
        }
        usleep(static_cast<useconds_t>(2000 + 250 * round));
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    // At most the one temporary file of the last killed save...
    EXPECT_LE(Names(dir.path()).size(), 2u);
    // ...which the next save takes over.
    ASSERT_TRUE(WriteFileAtomic(path, "final\r\n"));
    EXPECT_EQ(Names(dir.path()), std::set<std::string>{"Config.pv"});
    EXPECT_EQ(dir.read("Config.pv"), "final\r\n");
}

TEST(WriteFileAtomic, LeftoversOfEarlierVersionsAreRemoved)
{
    TempDir dir;
    for (const char* name : {".Config.pv.a1B2c3", ".Config.pv.ZZZZZZ", ".Config.pv.keep-me", ".Config.pv.abc",
                             ".error.pvo.a1B2c3", "Config.pv.a1B2c3"})
        dir.write(name, "left\r\n");
    fs::create_directory(dir.path() / ".Config.pv.folder");
    ASSERT_TRUE(WriteFileAtomic(dir.file("Config.pv"), "new\r\n"));
    EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"Config.pv", ".Config.pv.keep-me", ".Config.pv.abc",
                                                        ".error.pvo.a1B2c3", "Config.pv.a1B2c3",
                                                        ".Config.pv.folder"}));
}

TEST(WriteFileAtomic, TwoCopiesSavingAtOnceLeaveOneWholeFile)
{
    TempDir dir;
    const std::string path = dir.file("Config.pv");
    pid_t children[2];
    for (int n = 0; n < 2; ++n) {
        children[n] = fork();
        if (children[n] == 0) {
            const std::string text(100000, n == 0 ? 'a' : 'b');
            bool ok = true;
            for (int i = 0; i < 40; ++i)
                ok = WriteFileAtomic(path, text) && ok;
            _exit(ok ? 0 : 1);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::string text = dir.read("Config.pv");
    EXPECT_TRUE(text == std::string(100000, 'a') || text == std::string(100000, 'b'))
        << "mixed text of " << text.size() << " bytes";
    EXPECT_EQ(Names(dir.path()), std::set<std::string>{"Config.pv"});
}

TEST(WriteFileAtomic, WritesThroughSymbolicLinks)
{
    struct Case {
        const char* what;
        std::function<void(const TempDir&)> make; // makes Config.pv a link
        const char* target;                       // the file that gets the text
    };
    const Case cases[] = {
        {"relative link", [](const TempDir& d) { fs::create_symlink("real/Config.pv", d.path() / "Config.pv"); },
         "real/Config.pv"},
        {"absolute link",
         [](const TempDir& d) { fs::create_symlink(d.path() / "real" / "Config.pv", d.path() / "Config.pv"); },
         "real/Config.pv"},
        {"link to a link",
         [](const TempDir& d) {
             fs::create_symlink("real/mid.pv", d.path() / "Config.pv");
             fs::create_symlink("Config.pv", d.path() / "real" / "mid.pv");
         },
         "real/Config.pv"},
        {"link to a missing file",
         [](const TempDir& d) { fs::create_symlink("real/new.pv", d.path() / "Config.pv"); }, "real/new.pv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        fs::create_directory(dir.path() / "real");
        dir.write("real/Config.pv", "old\r\n");
        c.make(dir);
        const auto before = Names(dir.path() / "real");

        ASSERT_TRUE(SaveLines(dir.file("Config.pv"), {"new"}).ok());
        EXPECT_TRUE(fs::is_symlink(dir.path() / "Config.pv"));
        EXPECT_EQ(dir.read(c.target), "new\r\n");
        EXPECT_EQ(dir.read("Config.pv"), "new\r\n");
        EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"Config.pv", "real"}));
        auto after = before;
        after.insert(fs::path(c.target).filename().string());
        EXPECT_EQ(Names(dir.path() / "real"), after);
    }
}

TEST(WriteFileAtomic, FolderOrLinkLoopIsNoFileToWrite)
{
    TempDir dir;
    fs::create_directory(dir.path() / "Config.pv");
    EXPECT_FALSE(SaveLines(dir.file("Config.pv"), {"x"}).ok());
    EXPECT_TRUE(fs::is_directory(dir.path() / "Config.pv"));
    fs::create_symlink("b.pv", dir.path() / "a.pv");
    fs::create_symlink("a.pv", dir.path() / "b.pv");
    EXPECT_FALSE(SaveLines(dir.file("a.pv"), {"x"}).ok());
    EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"Config.pv", "a.pv", "b.pv"}));
}
#endif

TEST(SaveLines, LineBreakInsideATextIsRefusedBeforeWriting)
{
    TempDir dir;
    dir.write("t.txt", "old\r\n");
    for (const char* text : {"C:\\a\nb", "a\r\nb", "a\r", "\n"}) {
        const SaveResult result = SaveLines(dir.file("t.txt"), {"ok", "Нет", text, "路径"});
        EXPECT_EQ(result.status, SaveResult::Status::LineBreak) << testing::PrintToString(text);
        EXPECT_EQ(result.badLine, 2u);
        EXPECT_EQ(dir.read("t.txt"), "old\r\n");
    }
}
