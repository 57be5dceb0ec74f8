#include "app/platform/Services.h"
#include "bindings/Cp1251.h"
#include "bindings/TextFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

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
