/*
 * Exercises the way from controls to Config.pv and back: ApplyConfig puts lines into the controls,
 * SaveConfig builds lines from them and writes the file, and LoadLines reads it again. MapFields
 * stands in for the window, and each test that touches the disk works in a TempDir of its own.
 * Besides the round trip, the tests cover short, long and damaged input, and saves that must fail
 * without changing the old file or the caller's lines.
 */
#include "bindings/Config.h"
#include "bindings/Cp1251.h"
#include "MapFields.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#ifndef _WIN32
#include <sys/resource.h>
#endif

using namespace plivona;
using plivona::test::MapFields;
using plivona::test::TempDir;

namespace {

// A file as the program writes it, with a value on every line.
Lines SampleLines()
{
    // The header takes index 0, so the text "v7" sits at index 7 and a test can tell from a value
    // which line it came from.
    Lines lines{std::string(kConfigHeader)};
    for (int line = 1; line <= 43; ++line)
        lines.push_back("v" + std::to_string(line));
    // These replace plain values with cases that are easily damaged: Cyrillic text, a field of
    // blanks only, and an address with punctuation.
    lines[2] = "F5";
    lines[11] = "/usr/bin/Программа";
    lines[28] = "   ";
    lines[29] = "https://example.org/?q=1";
    // The switches follow the 43 text lines, at indexes 44 to 48. With the footer the total is 1 +
    // 43 + 5 + 1 = 50 lines.
    for (const char* sw : {"TRUE", "FALSE", "TRUE", "FALSE", "TRUE"})
        lines.emplace_back(sw);
    lines.emplace_back(kConfigFooter);
    return lines;
}

// The file's bytes: code page 1251, `eol` after every line.
std::string Join(const Lines& lines, const char* eol)
{
    std::string out;
    // encode gives an optional, which is dereferenced unchecked: lines passed here must fit the
    // code page.
    for (const auto& line : lines)
        out += *Cp1251::encode(line) + eol;
    return out;
}

} // namespace

TEST(TextToBool, OnlyExactTrueIsTrue)
{
    EXPECT_TRUE(TextToBool("TRUE"));
    // Near misses count as false: other letter case, a blank after the word, and "1" or "yes".
    for (const char* text : {"FALSE", "true", "True", "TRUE ", "", "1", "yes"})
        EXPECT_FALSE(TextToBool(text)) << text;
    EXPECT_EQ(BoolToText(true), "TRUE");
    EXPECT_EQ(BoolToText(false), "FALSE");
}

TEST(Config, SavedFileLoadsBackIntoTheSameControls)
{
    TempDir dir;
    MapFields fields;
    ApplyConfig(SampleLines(), fields);
    // SaveConfig fills this with the lines it wrote. An empty return string means success.
    Lines configLines;
    ASSERT_EQ(SaveConfig(configLines, fields, dir.file("Config.pv")), "");
    EXPECT_EQ(configLines, SampleLines());

    const auto loaded = LoadLines(dir.file("Config.pv"), kConfigLineCount);
    ASSERT_TRUE(loaded);
    // A second, empty set of controls makes sure the values compared below came from the file and
    // not from the first load.
    MapFields again;
    ApplyConfig(*loaded, again);
    EXPECT_EQ(again.texts, fields.texts);
    EXPECT_EQ(again.checks, fields.checks);
}

TEST(Config, FileOnDiskIsFiftyCodePageLinesWithCrLf)
{
    TempDir dir;
    MapFields fields;
    fields.unbindAll();
    Lines configLines;
    ASSERT_EQ(SaveConfig(configLines, fields, dir.file("Config.pv")), "");
    // The 31 bytes checked first are the 24 of the header, its CR LF, three for "Нет" at one byte
    // a letter, and another CR LF.
    const std::string bytes = dir.read("Config.pv");
    // Header, ComboBox1 "Нет" in code page 1251 ...
    EXPECT_EQ(bytes.substr(0, 31), "Config*Plvn_V1.0*->Start\r\n\xCD\xE5\xF2\r\n");
    // ... and the footer with its own CR LF.
    EXPECT_EQ(bytes.substr(bytes.size() - 12), "End_Config\r\n");
    EXPECT_EQ(SplitLines(bytes).size(), 50u);
    std::size_t crlf = 0;
    // Counts CR LF pairs. Stopping one byte short of the end keeps bytes[i + 1] in range.
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i)
        crlf += bytes[i] == '\r' && bytes[i + 1] == '\n';
    EXPECT_EQ(crlf, 50u);
    // The first LF must be the one inside the first CR LF, so no lone LF comes before it.
    EXPECT_EQ(bytes.find('\n'), bytes.find("\r\n") + 1);
}

TEST(Config, LineEndsOfAnyKindLoadAlike)
{
    TempDir dir;
    MapFields crlf, lf, cr;
    // The same lines are written three times, differing in the line end alone, and each file is
    // loaded into controls of its own.
    for (auto [name, eol, fields] : {std::tuple{"a", "\r\n", &crlf}, std::tuple{"b", "\n", &lf},
                                     std::tuple{"c", "\r", &cr}}) {
        dir.write(name, Join(SampleLines(), eol));
        ApplyConfig(*LoadLines(dir.file(name), kConfigLineCount), *fields);
    }
    EXPECT_EQ(lf.texts, crlf.texts);
    EXPECT_EQ(cr.texts, crlf.texts);
    EXPECT_EQ(lf.checks, crlf.checks);
    EXPECT_EQ(crlf.text("Edit1"), "/usr/bin/Программа");
}

TEST(Config, ALongPathKeepsEveryFieldAfterItAndIsSavedCut)
{
    // A 300,000-character program path on line 11 once emptied every field
    // after it, and the next save wrote the blanks.
    TempDir dir;
    Lines lines = SampleLines();
    lines[11] = "/usr/bin/" + std::string(300000, 'p');
    dir.write("Config.pv", Join(lines, "\r\n"));
    MapFields fields;
    ApplyConfig(*LoadLines(dir.file("Config.pv"), kConfigLineCount), fields);

    Lines expectedLines = lines;
    expectedLines[11].resize(kMaxLineLength);
    MapFields expected;
    ApplyConfig(expectedLines, expected);
    EXPECT_EQ(fields.texts, expected.texts);
    EXPECT_EQ(fields.checks, expected.checks);
    EXPECT_EQ(fields.text("Edit2"), "v12");
    EXPECT_TRUE(fields.checked("CheckBox5"));

    Lines configLines;
    ASSERT_EQ(SaveConfig(configLines, fields, dir.file("Config.pv")), "");
    // The save writes the cut path, and the rest of the file is unchanged byte for byte.
    EXPECT_EQ(dir.read("Config.pv"), Join(expectedLines, "\r\n"));
}

TEST(Config, ShortFileEmptiesTheMissingLinesAndLeavesSwitchesOff)
{
    Lines lines = SampleLines();
    // Indexes 0 to 19 remain, so "v19" is the last value, and the text lines from 20 on and all
    // switch lines are missing.
    lines.resize(20);
    MapFields fields;
    // Values left from before the load must go: a missing line empties its field and switches a
    // checked box off.
    fields.texts["ComboBox23"] = "stale";
    fields.checks["CheckBox1"] = true;
    ApplyConfig(lines, fields);
    EXPECT_EQ(fields.text("ComboBox22"), "v19"); // line 19
    EXPECT_EQ(fields.text("ComboBox23"), "");    // line 20
    EXPECT_EQ(fields.text("ComboBox18"), "");    // line 43
    for (int n = 1; n <= 5; ++n)
        EXPECT_FALSE(fields.checked("CheckBox" + std::to_string(n)));
    // These two fields belong to CheckBox1, which the load turned off.
    EXPECT_FALSE(fields.isEnabled("ComboBox9"));
    EXPECT_FALSE(fields.isEnabled("ComboBox14"));
}

TEST(Config, HeaderIsNotExaminedAndExtraLinesAreDropped)
{
    Lines lines = SampleLines();
    lines[0] = "something else";
    lines.push_back("extra 1");
    lines.push_back("extra 2");
    MapFields fields;
    ApplyConfig(lines, fields);
    EXPECT_EQ(fields.text("ComboBox1"), "v1");
    EXPECT_TRUE(fields.checked("CheckBox5"));
    // Rebuilding starts from the controls, so the foreign header and the two surplus lines cannot
    // come back.
    const Lines rebuilt = BuildConfigLines(fields);
    EXPECT_EQ(rebuilt.size(), 50u);
    EXPECT_EQ(rebuilt.front(), kConfigHeader);
    EXPECT_EQ(rebuilt.back(), kConfigFooter);
}

TEST(Config, SwitchesEnableTheirFieldsOnlyWhenChecked)
{
    MapFields fields;
    fields.checks["CheckBox2"] = true; // already on: no click behaviour
    Lines lines = SampleLines();       // TRUE FALSE TRUE FALSE TRUE
    ApplyConfig(lines, fields);
    // CheckBox2 is listed because it goes from on to off. CheckBox4 is off before and after, so
    // its click behaviour does not run.
    EXPECT_EQ(fields.toggled, (std::vector<std::string>{"CheckBox1", "CheckBox2", "CheckBox3", "CheckBox5"}));
    // ComboBox12 and ComboBox17 must be disabled although CheckBox4 did not toggle, so loading
    // cannot rely on the click behaviour alone to disable fields.
    for (auto [combo, on] : {std::pair{"ComboBox9", true}, std::pair{"ComboBox14", true},
                             std::pair{"ComboBox10", false}, std::pair{"ComboBox15", false},
                             std::pair{"ComboBox11", true}, std::pair{"ComboBox12", false},
                             std::pair{"ComboBox17", false}, std::pair{"ComboBox13", true}})
        EXPECT_EQ(fields.isEnabled(combo), on) << combo;
    // The texts of disabled fields stay as loaded.
    EXPECT_EQ(fields.text("ComboBox10"), "v35");
}

TEST(Config, ValuesOutsideTheListsRoundTripByteForByte)
{
    TempDir dir;
    // 0x98 is undefined in the code page; lowercase, blanks and odd names stay.
    const std::string odd = "\x98 shift+ctrl \xFF";
    std::string bytes = Join(SampleLines(), "\r\n");
    // The line end is part of the search so that "v30" and the like cannot match. Only the two
    // bytes of "v3" are then replaced, directly in the encoded bytes, which avoids encoding a
    // value the code page lacks.
    const auto pos = bytes.find("v3\r\n");
    bytes.replace(pos, 2, odd);
    dir.write("Config.pv", bytes);

    MapFields fields;
    ApplyConfig(*LoadLines(dir.file("Config.pv"), kConfigLineCount), fields);
    Lines configLines;
    ASSERT_EQ(SaveConfig(configLines, fields, dir.file("Config.pv")), "");
    EXPECT_EQ(dir.read("Config.pv"), bytes);
}

TEST(Config, TextTheCodePageCannotHoldIsRefusedNamingItsField)
{
    TempDir dir;
    dir.write("Config.pv", "old file\r\n");
    MapFields fields;
    ApplyConfig(SampleLines(), fields);
    // These characters do not exist in code page 1251, so the save has to be refused.
    fields.texts["Edit7"] = "/home/用户";
    Lines configLines{"loaded"};
    const std::string error = SaveConfig(configLines, fields, dir.file("Config.pv"));
    EXPECT_NE(error.find("Открытие папок и интернет страниц"), std::string::npos) << error;
    EXPECT_NE(error.find("индекс 3"), std::string::npos) << error;
    // A refused save leaves both the file on disk and the caller's lines as they were.
    EXPECT_EQ(dir.read("Config.pv"), "old file\r\n");
    EXPECT_EQ(configLines, Lines{"loaded"});
}

// A write that fails half way needs a file-size limit (POSIX).
#ifndef _WIN32
TEST(Config, FailedWriteKeepsTheOldFileWhole)
{
    TempDir dir;
    const std::string old = Join(SampleLines(), "\r\n");
    dir.write("Config.pv", old);
    MapFields fields;
    ApplyConfig(SampleLines(), fields);
    fields.texts["Edit6"] = std::string(100000, 'x');

    // A file-size limit makes the write fail half way, as a full disk would.
    std::signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, going over the limit makes the write return an error; by default the
    // signal would end the test process.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    Lines configLines;
    const std::string error = SaveConfig(configLines, fields, dir.file("Config.pv"));
    // The limit covers the whole process, so it is lifted before any check can write output of its
    // own.
    setrlimit(RLIMIT_FSIZE, &saved);

    EXPECT_EQ(error, "Cannot create file Config.pv");
    EXPECT_EQ(dir.read("Config.pv"), old);
    // No temporary file is left behind.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
        ++files;
    // The one file is Config.pv itself; a leftover temporary file would make two.
    EXPECT_EQ(files, 1);
}
#endif

TEST(Config, LineBreakInAFieldIsRefusedBeforeAnythingIsWritten)
{
    // A pasted or browsed path with a line break once gave the file 52 lines
    // and shifted nine fields at the next start.
    TempDir dir;
    dir.write("Config.pv", "old\r\n");
    MapFields fields;
    ApplyConfig(SampleLines(), fields);
    fields.setText("Edit2", "/usr/bin/a\nb");
    Lines configLines{"before"};
    // The message names the section, the index and the part of the binding, and shows the line
    // break as a visible arrow so that the message stays on one line.
    EXPECT_EQ(SaveConfig(configLines, fields, dir.file("Config.pv")),
              "Файл Config.pv не сохранён: в поле (раздел \"Запуск программ\", индекс 2, путь программы) "
              "текст \"/usr/bin/a↵b\" содержит перевод строки, а каждое поле занимает в файле одну строку");
    EXPECT_EQ(dir.read("Config.pv"), "old\r\n");
    EXPECT_EQ(configLines, Lines{"before"});
}

namespace {
// The default configuration delivered beside the program.
std::string DeliveredConfigFile()
{
    return (std::filesystem::path(PLIVONA_DATA_DIR) / "Config.pv").string();
}
} // namespace

TEST(ConfigDeliveredFile, EveryBindingOffAndSavedAgainByteForByte)
{
    // The limit is one line above the normal count, so a surplus line would show in the size check
    // and not be cut off unseen.
    const auto bytes = ReadFileBytes(DeliveredConfigFile(), kConfigLineCount + 1);
    const auto lines = LoadLines(DeliveredConfigFile(), kConfigLineCount + 1);
    ASSERT_TRUE(bytes && lines);
    ASSERT_EQ(lines->size(), 50u);
    MapFields fields;
    ApplyConfig(*lines, fields);
    for (const auto& slot : kSlots) {
        if (slot.section == Section::Info)
            continue;
        SCOPED_TRACE(slot.hotkeyId);
        EXPECT_EQ(fields.text(slot.modifierField), kNone);
        EXPECT_EQ(fields.text(slot.keyField), kNone);
        // The target of a command slot is a switch; for launch and open slots it is a text field.
        if (slot.section == Section::Command)
            EXPECT_FALSE(fields.checked(slot.targetField));
        else
            EXPECT_EQ(fields.text(slot.targetField), "");
    }
    // The program writes the same file for it.
    TempDir dir;
    Lines configLines;
    ASSERT_EQ(SaveConfig(configLines, fields, dir.file("Config.pv")), "");
    EXPECT_EQ(dir.read("Config.pv"), *bytes);
}
