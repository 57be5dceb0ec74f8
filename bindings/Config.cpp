/*
 * Moves the binding values between the configuration file's lines and the controls behind
 * BindingFields. Loading and saving both walk kConfigLineControl, so the slot table alone decides
 * which line a control uses. Saving builds the full list of lines, passes it to SaveLines and
 * turns a failure into a message for the user.
 */
#include "bindings/Config.h"

#include "bindings/BindingTable.h"

namespace plivona {

// The match is exact and case-sensitive: "true" or an empty line reads as off.
bool TextToBool(std::string_view text)
{
    return text == "TRUE";
}

std::string_view BoolToText(bool value)
{
    return value ? "TRUE" : "FALSE";
}

void ApplyConfig(const Lines& configLines, BindingFields& fields)
{
    for (int line = kFirstTextLine; line <= kLastTextLine; ++line)
        fields.setText(kConfigLineControl[line], LineAt(configLines, line));
    for (int line = kFirstSwitchLine; line <= kLastSwitchLine; ++line)
        fields.setChecked(kConfigLineControl[line], TextToBool(LineAt(configLines, line)));
    for (int line = kFirstSwitchLine; line <= kLastSwitchLine; ++line) {
        const auto control = kConfigLineControl[line];
        if (!fields.checked(control)) {
            const BindingSlot* slot = SlotBySwitch(control);
            fields.setEnabled(slot->modifierField, false);
            fields.setEnabled(slot->keyField, false);
        }
    }
}

Lines BuildConfigLines(const BindingFields& fields)
{
    Lines lines;
    lines.reserve(kConfigLineCount);
    // The push order gives each value its line number: header 0, texts 1 to 43, switches 44 to 48,
    // footer 49.
    lines.emplace_back(kConfigHeader);
    for (int line = kFirstTextLine; line <= kLastTextLine; ++line)
        lines.push_back(fields.text(kConfigLineControl[line]));
    for (int line = kFirstSwitchLine; line <= kLastSwitchLine; ++line)
        lines.emplace_back(BoolToText(fields.checked(kConfigLineControl[line])));
    lines.emplace_back(kConfigFooter);
    return lines;
}

std::string DescribeConfigLine(int line)
{
    for (const auto& slot : kSlots) {
        const char* kind = nullptr;
        if (slot.modifierLine == line)
            kind = "первая кнопка";
        else if (slot.keyLine == line)
            kind = "вторая кнопка";
        else if (slot.targetLine == line)
            kind = slot.section == Section::Launch ? "путь программы"
                   : slot.section == Section::Open ? "имя папки или сайта"
                                                   : "команда";
        if (!kind)
            continue;
        const char* section = slot.section == Section::Launch ? "Запуск программ"
                              : slot.section == Section::Command ? "Стандартные команды"
                                                                 : "Открытие папок и интернет страниц";
        return std::string("раздел \"") + section + "\", индекс " + std::to_string(slot.index) + ", " +
               kind;
    }
    return "строка " + std::to_string(line);
}

std::string SaveConfig(Lines& configLines, const BindingFields& fields, const std::string& path)
{
    const Lines lines = BuildConfigLines(fields);
    const SaveResult result = SaveLines(path, lines);
    switch (result.status) {
    case SaveResult::Status::Ok:
        // The caller's lines are replaced only after a successful save; on failure they stay as
        // they were.
        configLines = lines;
        return {};
    case SaveResult::Status::Unencodable:
        return "Файл " + std::string(kConfigFileName) + " не сохранён: в поле (" +
               DescribeConfigLine(static_cast<int>(result.badLine)) + ") текст \"" +
               lines[result.badLine] + "\" содержит знаки, которых нет в кодировке Windows-1251";
    case SaveResult::Status::LineBreak: {
        // The text is shown on one line, each break as the mark ↵.
        std::string shown;
        for (char c : lines[result.badLine]) {
            if (c == '\r' || c == '\n')
                shown += "↵";
            else
                shown += c;
        }
        return "Файл " + std::string(kConfigFileName) + " не сохранён: в поле (" +
               DescribeConfigLine(static_cast<int>(result.badLine)) + ") текст \"" + shown +
               "\" содержит перевод строки, а каждое поле занимает в файле одну строку";
    }
    case SaveResult::Status::WriteFailed:
        break;
    }
    return "Cannot create file " + std::string(kConfigFileName);
}

} // namespace plivona
