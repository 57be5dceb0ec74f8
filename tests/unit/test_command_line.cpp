// The command line the program answers without opening a window: the
// version, the help, and --press ID with the answers a --press can end in.
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace plivona {
namespace {

struct Read {
    CommandLineRequest request;
    std::string out;
    std::string err;
};

Read ReadArgs(std::vector<const char*> args)
{
    args.insert(args.begin(), "plivona");
    std::ostringstream out;
    std::ostringstream err;
    Read read{ReadCommandLine(static_cast<int>(args.size()), args.data(), out, err), {}, {}};
    read.out = out.str();
    read.err = err.str();
    return read;
}

TEST(CommandLine, PressTakesEveryHotkeyIdOfTheTableAndNothingElse)
{
    struct Case {
        std::vector<const char*> args;
        bool press;
        int id;
    };
    const Case cases[] = {
        {{"--press", "15"}, true, 15},        // the first launch binding
        {{"--press", "159"}, true, 159},      // the last of 15 + 16 n
        {{"--press", "271"}, true, 271},      // the first open binding
        {{"--press=319"}, true, 319},         // the information hotkey
        {{"--press", "367"}, true, 367},      // the last open binding
        {{"-platform", "xcb", "--press", "31"}, true, 31},
        {{"--press", "16"}, false, 0},        // between two ids
        {{"--press", "175"}, false, 0},       // 15 + 16 * 10: past the launches and commands
        {{"--press", "0"}, false, 0},
        {{"--press", "-15"}, false, 0},
        {{"--press", "+15"}, false, 0},
        {{"--press", "15x"}, false, 0},
        {{"--press", " 15"}, false, 0},
        {{"--press", "0015"}, true, 15},      // digits alone, as written
        {{"--press", "00015"}, false, 0},     // no id is that long
        {{"--press", ""}, false, 0},
        {{"--press"}, false, 0},              // no id at all
        {{"--press="}, false, 0},
    };
    for (const Case& c : cases) {
        std::string what;
        for (const char* arg : c.args)
            what += std::string(arg) + " ";
        SCOPED_TRACE(what);
        const Read read = ReadArgs(c.args);
        EXPECT_TRUE(read.out.empty());
#ifdef _WIN32
        // On Windows the system's hotkeys are the only way in: every
        // --press is answered at once with one line, and nothing starts.
        EXPECT_EQ(read.request.kind, CommandLineRequest::Kind::Answered);
        EXPECT_EQ(read.request.status, 2);
        EXPECT_EQ(read.err.find('\n'), read.err.size() - 1) << read.err;
        continue;
#endif
        if (c.press) {
            EXPECT_EQ(read.request.kind, CommandLineRequest::Kind::Press);
            EXPECT_EQ(read.request.pressId, c.id);
            EXPECT_TRUE(read.err.empty());
        } else {
            // Answered at once, never a start: one line on stderr, status 2.
            EXPECT_EQ(read.request.kind, CommandLineRequest::Kind::Answered);
            EXPECT_EQ(read.request.status, 2);
            ASSERT_FALSE(read.err.empty());
            EXPECT_EQ(read.err.find('\n'), read.err.size() - 1) << read.err;
        }
    }
}

TEST(CommandLine, VersionHelpAndToolkitArguments)
{
    Read read = ReadArgs({"--version"});
    EXPECT_EQ(read.request.kind, CommandLineRequest::Kind::Answered);
    EXPECT_EQ(read.request.status, 0);
    EXPECT_EQ(read.out, "Plivona 1.1\n");

    read = ReadArgs({"--help"});
    EXPECT_EQ(read.request.kind, CommandLineRequest::Kind::Answered);
#ifdef _WIN32
    EXPECT_EQ(read.out.find("--press"), std::string::npos) << read.out; // not offered there
#else
    EXPECT_NE(read.out.find("--press ID"), std::string::npos) << read.out;
#endif

    // What the toolkit reads (a session manager's -session) starts the program.
    read = ReadArgs({"-session", "10d1c0ffee"});
    EXPECT_EQ(read.request.kind, CommandLineRequest::Kind::Start);
    EXPECT_TRUE(read.out.empty() && read.err.empty());
}

TEST(CommandLine, EachPressOutcomeHasItsStatusAndOneLine)
{
    // The running copy's answers by number; a number it never gives counts
    // as no answer.
    EXPECT_EQ(PressAnswerOf(0), PressOutcome::Taken);
    EXPECT_EQ(PressAnswerOf(1), PressOutcome::HotkeysOff);
    EXPECT_EQ(PressAnswerOf(2), PressOutcome::NotBound);
    EXPECT_EQ(PressAnswerOf(3), PressOutcome::BoxOpen);
    EXPECT_EQ(PressAnswerOf(4), PressOutcome::NoAnswer);
    EXPECT_EQ(PressAnswerOf(4000000000u), PressOutcome::NoAnswer);

    EXPECT_EQ(PressExitStatus(PressOutcome::Taken), 0);
    EXPECT_EQ(PressOutcomeLine(PressOutcome::Taken, 15), "");
    std::vector<std::string> lines;
    for (const PressOutcome outcome : {PressOutcome::HotkeysOff, PressOutcome::NotBound,
                                       PressOutcome::BoxOpen, PressOutcome::NoCopy,
                                       PressOutcome::NoAnswer, PressOutcome::NoBus}) {
        const std::string line = PressOutcomeLine(outcome, 47);
        SCOPED_TRACE(line);
        EXPECT_EQ(PressExitStatus(outcome), 1);
        EXPECT_EQ(line.rfind("plivona --press 47: ", 0), 0u);
        EXPECT_EQ(line.find('\n'), std::string::npos);
        for (const std::string& other : lines)
            EXPECT_NE(line, other);
        lines.push_back(line);
    }
}

} // namespace
} // namespace plivona
