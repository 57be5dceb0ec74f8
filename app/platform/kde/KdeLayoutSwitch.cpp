/*
 * Reads the text of kxkbrc line by line, keeps two keys of its [Layout] group and hands the split
 * options to XkbOptionsLayoutSwitch. Both keys are judged after the loop, so their order in the
 * file does not matter. The pieces are views into the caller's text, which must stay alive during
 * the call.
 */
#include "app/platform/kde/KdeLayoutSwitch.h"

#include <algorithm>
#include <vector>

namespace plivona {

namespace {

std::string_view Trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

LayoutSwitch KdeLayoutSwitch(std::string_view kxkbrc)
{
    bool inLayout = false;
    bool reset = false;
    std::string_view options;
    while (!kxkbrc.empty()) {
        // Without a newline, find gives npos, the largest value, and min turns it into the rest of
        // the text.
        const std::size_t end = std::min(kxkbrc.find('\n'), kxkbrc.size());
        const std::string_view line = Trimmed(kxkbrc.substr(0, end));
        // The bound keeps the cut within the text when the last line has no newline.
        kxkbrc.remove_prefix(std::min(end + 1, kxkbrc.size()));
        if (line.empty() || line.front() == '#')
            continue;
        if (line.front() == '[') {
            // Any other group header ends the reading of keys.
            inLayout = line == "[Layout]";
            continue;
        }
        const std::size_t equals = line.find('=');
        if (!inLayout || equals == std::string_view::npos)
            continue;
        const std::string_view key = Trimmed(line.substr(0, equals));
        const std::string_view value = Trimmed(line.substr(equals + 1));
        // A key given twice keeps its last value.
        if (key == "ResetOldOptions")
            reset = value == "true" || value == "1";
        else if (key == "Options")
            options = value;
    }
    // KDE applies its options only in place of the old ones.
    std::vector<std::string_view> list;
    // Without the reset the list stays empty; "a,b" gives "a" and "b".
    while (reset && !options.empty()) {
        const std::size_t end = std::min(options.find(','), options.size());
        list.push_back(Trimmed(options.substr(0, end)));
        options.remove_prefix(std::min(end + 1, options.size()));
    }
    return XkbOptionsLayoutSwitch(list);
}

std::string KdeLayoutSwitchReason(const std::string& switchName, bool infoHotkey)
{
    return LayoutSwitchReason("KDE", switchName, infoHotkey,
                              "выберите в настройках клавиатуры KDE другой переключатель раскладки.");
}

} // namespace plivona
