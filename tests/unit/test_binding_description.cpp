/*
 * Checks the text BindingDescription gives for a slot of kSlots and its target, first against
 * exact strings, then over the whole table, where an empty target must still give some text.
 */
#include "registration/Description.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace plivona;

namespace {

// The reference points into kSlots itself, so the description is asked of the table's own entry.
const BindingSlot& SlotOf(Section section, int index)
{
    for (const BindingSlot& slot : kSlots)
        if (slot.section == section && slot.index == index)
            return slot;
    // A case naming a slot the table has not ends in a failed test, as there is no slot to return.
    throw std::logic_error("no such slot");
}

} // namespace

// The desktop shows what the binding does: the command by the editor's own
// name for it, the program by its file name, the folder or page as typed.
TEST(BindingDescription, NamesWhatTheBindingDoes)
{
    struct Case {
        Section section;
        int index;
        std::string target;
        std::string expected;
    };
    // A file name is what follows the last slash or backslash, with a trailing slash ignored:
    // "/opt/tool/" gives "tool". With no target, Launch and Open fall back to a text with the
    // slot's index.
    const Case cases[] = {
        {Section::Command, 1, "", "Переключения раскладки клавиатуры"},
        {Section::Command, 2, "", "Запустить хронитель экрана"},
        {Section::Command, 3, "", "Выключить компьютор"},
        {Section::Command, 4, "", "Свернуть все"},
        {Section::Command, 5, "", "Открыть--Закрыть CD"},
        {Section::Launch, 1, "/usr/bin/firefox", "Запустить firefox"},
        {Section::Launch, 2, "C:\\Program Files\\Far\\far.exe", "Запустить far.exe"},
        {Section::Launch, 3, "/opt/tool/", "Запустить tool"},
        {Section::Launch, 4, "", "Запуск программ, индекс 4"},
        {Section::Open, 1, "/home/user/Документы", "Открыть /home/user/Документы"},
        {Section::Open, 2, "www.example.org", "Открыть www.example.org"},
        {Section::Open, 3, "", "Открытие папок и интернет страниц, индекс 3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BindingDescription(SlotOf(c.section, c.index), c.target), c.expected) << c.target;
    for (const BindingSlot& slot : kSlots) {
        EXPECT_FALSE(BindingDescription(slot, "").empty()) << slot.hotkeyId;
        if (slot.section == Section::Info) {
            EXPECT_EQ(BindingDescription(slot, ""), "Информация");
        }
    }
}
