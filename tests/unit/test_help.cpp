// The help page: section scan, topic tree, topic looks, and the delivered
// help file.
#include "app/platform/HotkeyBackend.h"
#include "bindings/Cp1251.h"
#include "bindings/TextFile.h"
#include "help/HelpScan.h"
#include "help/TopicLook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace plivona {
namespace {

using Kind = TopicView::Kind;
using Strings = std::vector<std::string>;

// A help file written in UTF-8 here, loaded as the program loads its file.
HelpText Help(const std::string& utf8)
{
    // The tests are written in UTF-8 while the help loader expects code page 1251, so the text is
    // converted first. Text that does not fit is reported as a failure and replaced by an empty
    // file, and the test goes on.
    const auto bytes = Cp1251::encode(utf8);
    EXPECT_TRUE(bytes.has_value()) << "test text must fit the code page";
    return HelpText::FromFileBytes(bytes.value_or(""));
}

// `count` lines "filler <i>", each ended by CR LF.
std::string Filler(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "filler " + std::to_string(i) + "\r\n";
    return text;
}

// The text is expected with 68 blanks in front, which are generated here because their number
// would be hard to check in a literal.
const std::string kInstruction = std::string(68, ' ')
    + "ERROR!! Help.pvh Устранение -> создать текстовый фаил *.txt в нем написать  строчку error "
      "(с первой строки и первой буквы и без пробелов.) и переименовать в Help.pvh";

// One scan: the file's text, the topic asked for and the expected outcome. The file is written in
// UTF-8 and passes through Help before the scan.
struct ScanCase {
    const char* name;
    std::string file;
    int topic;
    Kind kind;
    Strings lines; // for MissingSection and Withdrawn: checked in their own tests
};

// GoogleTest finds this function by argument lookup and prints the case name in place of the raw
// bytes of the struct.
void PrintTo(const ScanCase& c, std::ostream* os)
{
    *os << c.name;
}

class HelpScanCases : public ::testing::TestWithParam<ScanCase> {};

TEST_P(HelpScanCases, ShowsExactlyTheSection)
{
    const ScanCase& c = GetParam();
    const TopicView view = ScanTopic(Help(c.file), c.topic);
    EXPECT_EQ(view.kind, c.kind);
    // A found section shows its text with the topic's look and no warning. A missing one shows the
    // instruction, also with the look, and warns. For withdrawn help only the kind is checked
    // here.
    if (c.kind == Kind::Section) {
        EXPECT_EQ(view.lines, c.lines);
        EXPECT_TRUE(view.applyLook);
        EXPECT_FALSE(view.showWarning);
    } else if (c.kind == Kind::MissingSection) {
        EXPECT_EQ(view.lines, Strings{kInstruction});
        EXPECT_TRUE(view.showWarning);
        EXPECT_TRUE(view.applyLook);
    }
}

// "Start_Index1" is the beginning of "Start_Index10". The two orders show that markers are
// compared as whole lines: a search by prefix would take the wrong section in one of them.
const std::string kOneThenTen = "Start_Index1\r\none\r\nIndex1_end\r\nStart_Index10\r\nten\r\nIndex10_end\r\n";
const std::string kTenThenOne = "Start_Index10\r\nten\r\nIndex10_end\r\nStart_Index1\r\none\r\nIndex1_end\r\n";

// The end marker decides the outcome. If it is found without a start marker before it, the section
// exists but is empty; if it is not found, the section is missing even when its start is there.
// The scan covers line indexes 0 to 1999: after 1999 filler lines the end marker is at index 1999
// and counts, after 2000 it is at index 2000 and does not. Help is withdrawn only when the whole
// file is "error", with no line break or blank.
INSTANTIATE_TEST_SUITE_P(Help, HelpScanCases, ::testing::Values(
    ScanCase{"Topic1AfterTopic10", kTenThenOne, 1, Kind::Section, {"one"}},
    ScanCase{"Topic10AfterTopic1", kOneThenTen, 10, Kind::Section, {"ten"}},
    ScanCase{"Topic1BeforeTopic10", kOneThenTen, 1, Kind::Section, {"one"}},
    ScanCase{"Topic10BeforeTopic1", kTenThenOne, 10, Kind::Section, {"ten"}},
    ScanCase{"EndMarkerWithTrailingBlankIsText",
             "Start_Index3\r\nx\r\nIndex3_end \r\n", 3, Kind::MissingSection, {}},
    ScanCase{"StartMarkerWithTrailingBlankIsText",
             "Start_Index3 \r\nx\r\nIndex3_end\r\n", 3, Kind::Section, {}},
    ScanCase{"StartMarkerWithLeadingBlankIsText",
             " Start_Index3\r\nx\r\nIndex3_end\r\n", 3, Kind::Section, {}},
    ScanCase{"MarkerCaseCounts",
             "start_index3\r\nx\r\nIndex3_end\r\n", 3, Kind::Section, {}},
    ScanCase{"EndBeforeStart",
             "Index4_end\r\nStart_Index4\r\nx\r\nIndex4_end\r\n", 4, Kind::Section, {}},
    ScanCase{"EndWithoutStart", "x\r\nIndex4_end\r\n", 4, Kind::Section, {}},
    ScanCase{"EmptySection", "Start_Index5\r\nIndex5_end\r\n", 5, Kind::Section, {}},
    ScanCase{"EmptyLinesAreParagraphs",
             "Start_Index2\r\n\r\nb\r\n\r\nIndex2_end\r\n", 2, Kind::Section, {"", "b", ""}},
    ScanCase{"SecondStartAndOtherMarkersAreText",
             "Start_Index2\r\nStart_Index2\r\nIndex3_end\r\nIndex2_end\r\n", 2, Kind::Section,
             {"Start_Index2", "Index3_end"}},
    ScanCase{"TextOutsideSectionsNotShown",
             "head\r\nStart_Index7\r\nБелый\r\nIndex7_end\r\ntail\r\n", 7, Kind::Section, {"Белый"}},
    ScanCase{"LoneLfAndLoneCrEndLines",
             "Start_Index8\na\rb\r\nIndex8_end", 8, Kind::Section, {"a", "b"}},
    ScanCase{"EndMarkerWithoutLineBreakAtEnd",
             "Start_Index9\r\nz\r\nIndex9_end", 9, Kind::Section, {"z"}},
    ScanCase{"NoSectionAtAll", "Start_Index0\r\nx\r\nIndex0_end\r\n", 6, Kind::MissingSection, {}},
    ScanCase{"StartWithoutEnd", "Start_Index6\r\ncopied\r\n", 6, Kind::MissingSection, {}},
    ScanCase{"EmptyFile", "", 0, Kind::MissingSection, {}},
    ScanCase{"EndOnLastScannedLine", Filler(1999) + "Index11_end\r\n", 11, Kind::Section, {}},
    ScanCase{"EndPastLastScannedLine", Filler(2000) + "Index11_end\r\n", 11, Kind::MissingSection, {}},
    ScanCase{"ErrorWithCrLfIsNotWithdrawn", "error\r\n", 2, Kind::MissingSection, {}},
    ScanCase{"ErrorWithLfIsNotWithdrawn", "error\n", 2, Kind::MissingSection, {}},
    ScanCase{"ErrorWithBlankIsNotWithdrawn", " error", 2, Kind::MissingSection, {}},
    ScanCase{"CapitalErrorIsNotWithdrawn", "Error", 2, Kind::MissingSection, {}},
    ScanCase{"ErrorAloneIsWithdrawn", "error", 2, Kind::Withdrawn, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HelpScan, AllTwelveTopicsFromOneFile)
{
    // Sections in a mixed order, each with two lines of its own.
    std::string file = "Plivona help\r\n";
    // The order in the file differs from the topic numbers, so a scan that counted sections and
    // ignored their markers would fail.
    for (int n : {7, 0, 11, 3, 1, 10, 5, 2, 9, 4, 8, 6}) {
        file += "Start_Index" + std::to_string(n) + "\r\n";
        file += "раздел " + std::to_string(n) + "\r\n";
        file += "конец " + std::to_string(n) + "\r\n";
        file += "Index" + std::to_string(n) + "_end\r\n";
    }
    const HelpText help = Help(file);
    for (int n = 0; n < 12; ++n) {
        SCOPED_TRACE(n);
        const TopicView view = ScanTopic(help, n);
        EXPECT_EQ(view.kind, Kind::Section);
        // Both lines carry the topic number, so text taken from another section, or a dropped
        // line, shows up.
        EXPECT_EQ(view.lines, (Strings{"раздел " + std::to_string(n), "конец " + std::to_string(n)}));
    }
}

TEST(HelpScan, EndMarkerOnLineIndex1999EndsSectionFromLineZero)
{
    // Start on line 0, end on line 1999: lines 1 to 1998 are shown.
    const TopicView view = ScanTopic(Help("Start_Index4\r\n" + Filler(1998) + "Index4_end\r\n"), 4);
    ASSERT_EQ(view.kind, Kind::Section);
    // The section fills the whole scan range: 2000 lines less the two markers leave 1998, numbered
    // "filler 0" to "filler 1997".
    ASSERT_EQ(view.lines.size(), 1998u);
    EXPECT_EQ(view.lines.front(), "filler 0");
    EXPECT_EQ(view.lines.back(), "filler 1997");
}

TEST(HelpScan, LongLineShowsItsFirst4096Characters)
{
    // Two-byte letters, so a cut by bytes would show up.
    std::string longLine;
    // The letter takes two bytes in UTF-8 and one in the code page, so 5000 letters are 10,000
    // bytes here.
    for (int i = 0; i < 5000; ++i)
        longLine += "Ж";
    const TopicView view = ScanTopic(Help("Start_Index2\r\n" + longLine + "\r\nIndex2_end\r\n"), 2);
    ASSERT_EQ(view.kind, Kind::Section);
    ASSERT_EQ(view.lines.size(), 1u);
    // The limit counts characters: 4096 letters are kept, which is 4096 * 2 = 8192 bytes of UTF-8.
    // A cut at 4096 bytes would keep just 2048 letters.
    EXPECT_EQ(Cp1251::length(view.lines[0]), 4096u);
    EXPECT_EQ(view.lines[0], longLine.substr(0, 4096 * 2));
}

TEST(HelpScan, WithdrawnHelpKeepsTheLookAndWarnsNot)
{
    // The first, a middle and the last topic stand for all: a withdrawn file gives the same answer
    // whichever topic is asked for.
    for (int topic : {0, 6, 11}) {
        const TopicView view = ScanTopic(Help("error"), topic);
        EXPECT_EQ(view.kind, Kind::Withdrawn);
        EXPECT_EQ(view.lines, Strings{"Если вам нужен раздел помощ скачайте программу снова."});
        EXPECT_FALSE(view.applyLook);
        EXPECT_FALSE(view.showWarning);
    }
}

TEST(HelpScan, MissingSectionLeavesOtherTopicsWorking)
{
    // Topic 6 has a start marker and text but no end marker, while topic 2 is complete.
    const HelpText help = Help("Start_Index2\r\nдва\r\nIndex2_end\r\nStart_Index6\r\nшесть\r\n");
    // A copy taken before the scan, to show below that a failed topic does not alter the loaded
    // help.
    const Lines before = help.lines;

    const TopicView missing = ScanTopic(help, 6);
    EXPECT_EQ(missing.kind, Kind::MissingSection);
    EXPECT_EQ(missing.lines, Strings{kInstruction}); // whole, first line included
    EXPECT_TRUE(missing.showWarning);
    EXPECT_EQ(help.lines, before);

    // The same topic again warns again; a good topic still shows its text.
    EXPECT_TRUE(ScanTopic(help, 6).showWarning);
    // The failure of topic 6 leaves no state behind that could affect this scan.
    const TopicView good = ScanTopic(help, 2);
    EXPECT_EQ(good.kind, Kind::Section);
    EXPECT_EQ(good.lines, Strings{"два"});
    EXPECT_FALSE(good.showWarning);
}

TEST(HelpScan, FixedTextsSurviveTheCodePage)
{
    // The texts are shown on Windows through the code page: each must fit it.
    for (std::string_view text : {kHelpWarningText, kHelpWarningCaption, kHelpMissingInstruction, kHelpWithdrawnText})
        EXPECT_TRUE(Cp1251::encode(text).has_value()) << text;
    for (std::string_view line : kHelpIntro)
        EXPECT_TRUE(Cp1251::encode(line).has_value()) << line;
}

TEST(HelpTopicTree, IsADepthFirstWalkOfFourGroups)
{
    ASSERT_EQ(kHelpTopics.size(), 12u);
    // The root has no parent, marked by -1, and its level is 1, so its direct children are at
    // level 2.
    EXPECT_EQ(kHelpTopics[0].parent, -1);
    EXPECT_EQ(kHelpTopics[0].level, 1);
    std::vector<int> rootChildren;
    for (std::size_t i = 0; i < kHelpTopics.size(); ++i) {
        const TopicNode& node = kHelpTopics[i];
        SCOPED_TRACE(node.topic);
        // A topic's number equals its position in the list, so the parent, which is also a number,
        // can be used directly as an index.
        EXPECT_EQ(node.topic, static_cast<int>(i));
        EXPECT_FALSE(node.caption.empty());
        if (i == 0)
            continue;
        // In a depth-first walk the parent is the nearest node above one level up.
        int nearest = -1;
        // Walks back from the node to the first one that is a level higher. For topic 5 this
        // passes 4, 3, 2 and 1 and stops at the root, 0. If no such node exists, nearest stays -1
        // and the comparison fails.
        for (int j = static_cast<int>(i) - 1; j >= 0; --j)
            if (kHelpTopics[static_cast<std::size_t>(j)].level == node.level - 1) {
                nearest = j;
                break;
            }
        EXPECT_EQ(node.parent, nearest);
        if (node.parent == 0)
            rootChildren.push_back(node.topic);
    }
    // The four groups are the direct children of the root; the topics between these numbers lie
    // deeper in the tree.
    EXPECT_EQ(rootChildren, (std::vector<int>{1, 5, 8, 11}));
    EXPECT_EQ(kHelpTopics[7].caption, "Кнопки прописались но они не работают");
}

// The help file delivered beside the program.
std::filesystem::path DeliveredHelpFile()
{
    return std::filesystem::path(PLIVONA_DATA_DIR) / "pv11.pvh";
}

TEST(HelpDeliveredFile, HasEveryTopicInCodePageWithCrLf)
{
    // The limit is one above the scan limit, so that a help file which has grown too long is
    // noticed by the line count below.
    const auto bytes = ReadFileBytes(DeliveredHelpFile().string(), kHelpScanLimit + 1);
    ASSERT_TRUE(bytes.has_value()) << DeliveredHelpFile();

    // CR LF after every line, no lone CR or LF.
    ASSERT_FALSE(bytes->empty());
    EXPECT_EQ(bytes->substr(bytes->size() - 2), "\r\n");
    for (std::size_t i = 0; i < bytes->size(); ++i) {
        // Each LF needs a CR before it and each CR an LF after it. The index is tested first, so
        // the first and last byte of the file do not lead to a read outside it.
        if ((*bytes)[i] == '\n') {
            ASSERT_TRUE(i > 0 && (*bytes)[i - 1] == '\r') << "lone LF at byte " << i;
        }
        if ((*bytes)[i] == '\r') {
            ASSERT_TRUE(i + 1 < bytes->size() && (*bytes)[i + 1] == '\n') << "lone CR at byte " << i;
        }
    }

    const HelpText help = HelpText::FromFileBytes(*bytes);
    // A line beyond the scan limit would not be looked at, and an end marker there would make its
    // topic missing.
    ASSERT_LE(help.lines.size(), kHelpScanLimit);
    for (int n = 0; n < 12; ++n) {
        SCOPED_TRACE(n);
        int starts = 0;
        int ends = 0;
        for (const std::string& line : help.lines) {
            // A comparison yields 0 or 1, so adding it counts the marker lines. Exactly one of
            // each is required: with a second pair, the scan would not reach the later text.
            starts += line == StartMarker(n);
            ends += line == EndMarker(n);
        }
        EXPECT_EQ(starts, 1);
        EXPECT_EQ(ends, 1);
        const TopicView view = ScanTopic(help, n);
        EXPECT_EQ(view.kind, Kind::Section);
        // This check is fatal because front() needs at least one line.
        ASSERT_FALSE(view.lines.empty());
        EXPECT_FALSE(view.lines.front().empty());
        // A marker with a typing mistake or a blank after it would be shown to the user as text;
        // looking for "Index" inside the sections finds such lines.
        for (const std::string& line : view.lines)
            EXPECT_EQ(line.find("Index"), std::string::npos) << "marker inside a section: " << line;
    }
    // Read as code page 1251, the about topic says the program is free: a
    // UTF-8 file would read as mojibake here.
    bool free = false;
    // The sentence has to be a whole line of topic 11, not part of a longer one.
    for (const std::string& line : ScanTopic(help, 11).lines)
        free = free || line == "Программа бесплатная.";
    EXPECT_TRUE(free);
}

// The help tells what the program does now: keys in a name field reset
// nothing, the shutdown closes no program by force, without a tray the
// editor waits on the taskbar, and on Linux the file dialog first lists the
// files that can be run.
TEST(HelpDeliveredFile, TellsWhatTheProgramDoes)
{
    const auto bytes = ReadFileBytes(DeliveredHelpFile().string(), kHelpScanLimit);
    ASSERT_TRUE(bytes.has_value());
    const HelpText help = HelpText::FromFileBytes(*bytes);
    auto topicHas = [&](int topic, std::string_view words) {
        for (const std::string& line : ScanTopic(help, topic).lines)
            if (line.find(words) != std::string::npos)
                return true;
        return false;
    };
    for (int topic = 0; topic < 12; ++topic) {
        SCOPED_TRACE(topic);
        EXPECT_FALSE(topicHas(topic, "возвращает все поля"));
        EXPECT_FALSE(topicHas(topic, "без сохранения"));
        EXPECT_FALSE(topicHas(topic, "Выбирайте кнопки мышью"));
    }
    EXPECT_TRUE(topicHas(10, "только выбирают из своего списка"));
    EXPECT_TRUE(topicHas(3, "силой ничего не закрывается"));
    EXPECT_TRUE(topicHas(2, "даже если у него стоит право на выполнение"));
    EXPECT_TRUE(topicHas(4, "начинается с www."));
    EXPECT_TRUE(topicHas(10, "сворачивается на панель задач"));
    EXPECT_TRUE(topicHas(2, "окно сначала показывает \"Исполняемые файлы\""));
    EXPECT_TRUE(topicHas(2, "открывается в папке программы, которая уже стоит в строке"));
}

// What works on which desktop: on Wayland the hotkeys go through KDE Plasma
// and GNOME, the layout switch and "Свернуть все" through KDE Plasma alone;
// no line sends the user back to an X11 session as the only way, and the
// help names the line the program adds when Wayland gives no hotkeys.
TEST(HelpDeliveredFile, SaysWhatWorksOnWhichDesktop)
{
    const auto bytes = ReadFileBytes(DeliveredHelpFile().string(), kHelpScanLimit);
    ASSERT_TRUE(bytes.has_value());
    const HelpText help = HelpText::FromFileBytes(*bytes);
    // The topic's lines that hold every one of the words.
    auto linesWith = [&](int topic, std::initializer_list<std::string_view> words) {
        int count = 0;
        for (const std::string& line : ScanTopic(help, topic).lines)
            count += std::all_of(words.begin(), words.end(),
                                 [&](std::string_view w) { return line.find(w) != std::string::npos; });
        return count;
    };
    for (int topic = 0; topic < 12; ++topic) {
        SCOPED_TRACE(topic);
        EXPECT_EQ(linesWith(topic, {"только в X11"}), 0);
        EXPECT_EQ(linesWith(topic, {"Войдите в сеанс Xorg"}), 0);
        EXPECT_EQ(linesWith(topic, {"срабатывают только тогда, когда активно окно программы X11"}), 0);
        for (const std::string& line : ScanTopic(help, topic).lines) {
            EXPECT_NE(line, "- раскладка переключается на предыдущую группу клавиатуры X11;");
            EXPECT_NE(line, "- заставка - это хранитель экрана X11;");
        }
    }
    // The standard commands on Linux.
    EXPECT_EQ(linesWith(3, {"раскладка", "Wayland", "KDE Plasma", "GNOME", "ничего не происходит"}), 1);
    EXPECT_EQ(linesWith(3, {"\"Свернуть все\"", "Wayland", "KDE Plasma", "GNOME", "ничего не происходит"}), 1);
    EXPECT_EQ(linesWith(3, {"заставка", "хранитель экрана рабочего стола"}), 1);
    // A failed registration: the refusal line, and where the hotkeys work.
    EXPECT_EQ(linesWith(6, {std::string_view(kWaylandRefusalText), "KDE Plasma", "GNOME 48", "X11"}), 1);
    EXPECT_EQ(linesWith(6, {"Wayland", "KDE Plasma", "GNOME", "разрешение"}), 1);
    // Hotkeys that do not fire.
    EXPECT_EQ(linesWith(7, {"Wayland", "KDE Plasma", "GNOME 48"}), 1);
    EXPECT_EQ(linesWith(7, {"Wayland", "GNOME", "раскладки", "Свернуть все"}), 1);
}

} // namespace
} // namespace plivona
