// How the shell's open of the Linux backend hands a target on.
#include "app/platform/linux/OpenRules.h"

#include <gtest/gtest.h>

#include <string>

namespace plivona {
namespace {

TEST(OpenRulesTest, ChoosesTheWayByTheTargetAndWhatTheFileIs)
{
    const TargetFacts missing{};
    // The flags read exists, regular file, executable, program image. A non-empty target is
    // started only with the four set; each constant below clears at least one of them and is
    // opened as a file.
    const TargetFacts program{true, true, true, true};
    const TargetFacts executableDocument{true, true, true, false};
    const TargetFacts plainScript{true, true, false, true}; // "#!" without the execute bit
    const TargetFacts document{true, true, false, false};
    const TargetFacts folder{true, false, true, false};
    const TargetFacts executableFolder{true, false, true, true}; // not a regular file

    struct Case {
        const char* target;
        TargetFacts facts;
        OpenWay want;
    };
    const Case cases[] = {
        {"", missing, OpenWay::Nothing},
        {"", program, OpenWay::Nothing},
        {"/usr/bin/prog", program, OpenWay::StartProgram},
        {"run.sh", program, OpenWay::StartProgram},
        {"report.doc", executableDocument, OpenWay::OpenLocalFile},
        {"/mnt/usb/Letter.txt", executableDocument, OpenWay::OpenLocalFile},
        {"script.sh", plainScript, OpenWay::OpenLocalFile},
        {"notes.txt", document, OpenWay::OpenLocalFile},
        {"/home/user", folder, OpenWay::OpenLocalFile},
        {"odd", executableFolder, OpenWay::OpenLocalFile},
        {"missing.exe", missing, OpenWay::OpenLocalFile},
        {"   ", missing, OpenWay::OpenLocalFile},
        {"C:\\Windows\\notepad.exe", missing, OpenWay::OpenLocalFile},
        {"http://example.org/", missing, OpenWay::OpenLink},
        {"mailto:a@b.c", missing, OpenWay::OpenLink},
        {"www.example.com", missing, OpenWay::OpenWebAddress},
        {"WWW.Example.com/page?a=1", missing, OpenWay::OpenWebAddress},
        {"www.example.com:8080/x", missing, OpenWay::OpenWebAddress},
        // A file or folder of that name in the current folder wins.
        {"www.example.com", document, OpenWay::OpenLocalFile},
        {"www.example.com", folder, OpenWay::OpenLocalFile},
        {"www.tool", program, OpenWay::StartProgram},
        {"www", missing, OpenWay::OpenLocalFile},
        {"wwwexample.com", missing, OpenWay::OpenLocalFile},
        {" www.example.com", missing, OpenWay::OpenLocalFile},
        {"http://www.example.com", missing, OpenWay::OpenLink},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseOpenWay(c.target, c.facts), c.want) << '"' << c.target << '"';
}

// Only the first bytes count: "#!" alone is enough, one space before it spoils the match, and
// three of the four ELF bytes are too few.
TEST(OpenRulesTest, ProgramImagesAreElfFilesAndScriptsWithAnInterpreterLine)
{
    // The literals are split after \x7f because a hex escape swallows the hex digits that follow,
    // and E is one.
    const std::pair<std::string, bool> cases[] = {
        {std::string("\x7f" "ELF\x02\x01\x01", 7), true},
        {"\x7f" "ELF", true},
        {"#!/bin/sh\n", true},
        {"#!", true},
        {"#", false},
        {"\x7f" "EL", false},
        {"ELF", false},
        {" #!/bin/sh", false},
        {"echo hello\n", false},
        {"MZ\x90", false}, // a Windows program
        {"", false},
    };
    for (const auto& [bytes, want] : cases)
        EXPECT_EQ(IsProgramImage(bytes), want) << '"' << bytes << '"';
}

} // namespace
} // namespace plivona
