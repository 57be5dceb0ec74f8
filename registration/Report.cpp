/*
 * Builds the report as a flat list of lines: a heading, a table for each of three sections, one
 * line for the info hotkey and a fixed closing. ComposeCheckReport sets the order, and AddSection
 * fills each table through AddReportRow. The closing says unconditionally that the buttons are not
 * registered, so the report fits only a failed pass.
 */
#include "registration/Report.h"

namespace plivona {

std::string AddReportRow(const std::string& index, const std::string& modifier,
                         const std::string& key, std::string_view result)
{
    return "        " + index + "       |  " + modifier + "+" + key + "  |  " + std::string(result);
}

namespace {

void AddSection(Lines& report, const BindingFields& fields,
                const std::array<bool, kSlotCount>& slotOk, Section section, int count)
{
    for (int index = 1; index <= count; ++index) {
        const BindingSlot* slot = SlotAt(section, index);
        // The results follow the order of kSlots, not the numbering within a section, so the
        // slot's distance from the start of the table picks its result: a slot 7 places in reads
        // slotOk[7].
        const auto position = static_cast<std::size_t>(slot - kSlots.data());
        report.push_back(AddReportRow(std::to_string(index), fields.text(slot->modifierField),
                                      fields.text(slot->keyField),
                                      slotOk[position] ? kResultOk : kResultFailed));
    }
}

} // namespace

Lines ComposeCheckReport(const BindingFields& fields, const std::array<bool, kSlotCount>& slotOk,
                         const std::string& dateTime, std::uint32_t systemVersion)
{
    Lines report;
    report.push_back("Plivona V1.1->Проверка->От:" + dateTime);
    report.push_back("System: " + std::to_string(systemVersion));
    report.emplace_back("Раздел: Запуск программ.");
    report.emplace_back("Индекс  |  Кнопка  |  Результат");
    AddSection(report, fields, slotOk, Section::Launch, 5);
    report.emplace_back("");
    report.emplace_back("Раздел: Стандартные команды.");
    report.emplace_back("Индекс | Кнопка | Результат");
    AddSection(report, fields, slotOk, Section::Command, 5);
    report.emplace_back("");
    report.emplace_back("Раздел: Открытие папок и интернет страниц.");
    report.emplace_back("Индекс | Кнопка | Результат");
    AddSection(report, fields, slotOk, Section::Open, 6);
    report.emplace_back("");
    const auto info = static_cast<std::size_t>(SlotById(kInfoHotkeyId) - kSlots.data());
    report.emplace_back(slotOk[info] ? "Инициализация: Впоряде"
                                     : "Инициализация: Глюк !!! <Написать на мыло>");
    report.emplace_back("");
    report.emplace_back("Итог->Кнопки не прописаны !!!");
    report.emplace_back("Читайте раздел помощь.");
    report.emplace_back("В край писать на мыло.");
    return report;
}

std::string ReportFileFailedLine()
{
    return "Файл error.pvo записать не удалось.";
}

} // namespace plivona
