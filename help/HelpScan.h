// The help page's scan of the help file.
//
// The help file pv11.pvh holds one section per topic: a line "Start_Index<n>",
// the topic's text lines and a line "Index<n>_end".  A click on a topic scans
// the file from its first line for that topic's section.  Everything here is
// plain data in and out; the window shows the result.
#pragma once

#include "bindings/TextFile.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace plivona {

// The intro that start-up appends to the help pane, line by line.
inline constexpr std::array<std::string_view, 4> kHelpIntro{
    " ", "Краткая инструкция по ", "программе ", "Plivona V1.1."};

// Shown for every topic while the help is withdrawn.
inline constexpr std::string_view kHelpWithdrawnText =
    "Если вам нужен раздел помощ скачайте программу снова.";

// The warning box of a missing section.  The box and the instruction name
// the file Help.pvh, though the file loaded is pv11.pvh.
inline constexpr std::string_view kHelpWarningText =
    "                                                        Ошибка файла Help.pvh";
inline constexpr std::string_view kHelpWarningCaption = "Plivona (информация)";

// Shown in the pane when a section is missing: one paragraph.
inline constexpr std::string_view kHelpMissingInstruction =
    "                                                                    ERROR!! Help.pvh Устранение -> создать текстовый фаил *.txt в нем "
    "написать  строчку error (с первой строки и первой буквы и без пробелов.) "
    "и переименовать в Help.pvh";

// The whole content of a help file that marks the help as withdrawn.
inline constexpr std::string_view kHelpWithdrawnMark = "error";

// The scan looks at this many lines from the top of the file, no more.
inline constexpr std::size_t kHelpScanLimit = 2000;

// One node of the topic tree.  Topic numbers follow a depth-first walk,
// parents first; the root's parent is -1.
struct TopicNode {
    int topic;
    int level;
    std::string_view caption;
    int parent;
};

inline constexpr std::array<TopicNode, 12> kHelpTopics{{
    {0, 1, "Помощь V1.0", -1},
    {1, 2, "Как работь", 0},
    {2, 3, "Запуск программ", 1},
    {3, 3, "Стандартные команды", 1},
    {4, 3, "Открытия папок и сайтов", 1},
    {5, 2, "Ошибки", 0},
    {6, 3, "Не прописываются кнопки", 5},
    {7, 3, "Кнопки прописались но они не работают", 5},
    {8, 2, "Советы", 0},
    {9, 3, "Кнопки Windows", 8},
    {10, 3, "По программе", 8},
    {11, 2, "О программе", 0},
}};

// The loaded help file: its whole text, to tell the withdrawn mark "error"
// from "error" with a line break, and its lines.  Both UTF-8.
struct HelpText {
    std::string whole;
    Lines lines;

    static HelpText FromFileBytes(std::string_view cp1251Bytes);
};

// The marker lines of topic `topic`.
std::string StartMarker(int topic);
std::string EndMarker(int topic);

// What a click on a topic puts into the pane.
struct TopicView {
    enum class Kind { Section, Withdrawn, MissingSection };
    Kind kind = Kind::Section;
    // The paragraphs to show, in order; they replace the pane's text.
    std::vector<std::string> lines;
    // Whether the pane takes the topic's look (see TopicLook.h).  The
    // withdrawn text leaves the look as it was.
    bool applyLook = true;
    // Whether the missing-section warning box is to be shown first.
    bool showWarning = false;
};

// Scans `help` for the section of `topic`.
//
// Withdrawn help gives the withdrawn text.  Otherwise lines 0..1999 are read
// (past the end they read as empty, and each at most 4096 characters); on
// each line the end marker is tested before the start marker, by whole-line
// comparison.  The section is every line strictly between the first start
// marker above the first end marker and that end marker; with the end marker
// first, or no start marker, it is empty.  Without an end marker in those
// lines the section is missing: the instruction, whole, and the warning.
// The help text itself is never changed, so the other topics keep working.
TopicView ScanTopic(const HelpText& help, int topic);

} // namespace plivona
