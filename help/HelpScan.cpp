#include "help/HelpScan.h"

#include "bindings/Cp1251.h"

namespace plivona {

HelpText HelpText::FromFileBytes(std::string_view cp1251Bytes)
{
    HelpText help;
    help.whole = Cp1251::decode(cp1251Bytes);
    help.lines = SplitLines(help.whole);
    return help;
}

std::string StartMarker(int topic)
{
    return "Start_Index" + std::to_string(topic);
}

std::string EndMarker(int topic)
{
    return "Index" + std::to_string(topic) + "_end";
}

TopicView ScanTopic(const HelpText& help, int topic)
{
    TopicView view;
    if (help.whole == kHelpWithdrawnMark) {
        view.kind = TopicView::Kind::Withdrawn;
        view.lines.emplace_back(kHelpWithdrawnText);
        view.applyLook = false;
        return view;
    }

    const std::string start = StartMarker(topic);
    const std::string end = EndMarker(topic);
    bool copying = false;
    for (std::size_t i = 0; i < kHelpScanLimit; ++i) {
        std::string line = LineAt(help.lines, i);
        if (line == end) {
            view.kind = TopicView::Kind::Section;
            return view;
        }
        if (copying)
            view.lines.push_back(std::move(line));
        else if (line == start)
            copying = true; // the start marker itself is not shown
    }

    // No end marker: whatever was copied gives way to the instruction, shown
    // whole.  The loaded help stays as it is.
    view.kind = TopicView::Kind::MissingSection;
    view.lines.assign(1, std::string(kHelpMissingInstruction));
    view.showWarning = true;
    return view;
}

} // namespace plivona
