// The seventeen fixed hotkey bindings, the names their fields offer, and the
// layout of the configuration file.  Every other part of the program names a
// binding through this table.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace plivona {

enum class Section { Launch, Command, Open, Info };

// What a press of the binding does.
enum class Action {
    OpenTarget,            // hand the target field's text to the shell
    ChangeKeyboardLayout,
    StartScreenSaver,
    ShutDownComputer,
    MinimizeAllWindows,
    ToggleCdDoor,
    ShowAuthorInfo,
};

struct BindingSlot {
    int hotkeyId;
    Section section;
    int index;                    // the digit shown in the "Индекс" column
    std::string_view modifierField; // control names; empty for the InfoHotkey
    std::string_view keyField;
    std::string_view targetField; // Edit for launch/open, CheckBox for commands
    std::string_view browseButton; // fills the target of a launch slot; empty for the others
    int modifierLine;             // 0-based lines of the configuration file, -1 for none
    int keyLine;
    int targetLine;
    Action action;                // what the dispatcher runs for this HotkeyId
};

constexpr int kSlotCount = 17;
constexpr int kInfoHotkeyId = 319;
constexpr unsigned kInfoModifiers = 7; // Alt + Ctrl + Shift
constexpr int kInfoKey = 13;           // Enter

// In registration order.
inline constexpr std::array<BindingSlot, kSlotCount> kSlots{{
    {15, Section::Launch, 1, "ComboBox1", "ComboBox2", "Edit1", "BitBtn1", 1, 2, 11, Action::OpenTarget},
    {31, Section::Launch, 2, "ComboBox3", "ComboBox4", "Edit2", "BitBtn2", 3, 4, 12, Action::OpenTarget},
    {47, Section::Launch, 3, "ComboBox5", "ComboBox6", "Edit3", "BitBtn3", 5, 6, 13, Action::OpenTarget},
    {63, Section::Launch, 4, "ComboBox7", "ComboBox8", "Edit4", "BitBtn4", 7, 8, 14, Action::OpenTarget},
    {79, Section::Open, 1, "ComboBox19", "ComboBox23", "Edit5", "", 16, 20, 28, Action::OpenTarget},
    {95, Section::Open, 2, "ComboBox20", "ComboBox24", "Edit6", "", 17, 21, 29, Action::OpenTarget},
    {111, Section::Open, 3, "ComboBox21", "ComboBox25", "Edit7", "", 18, 22, 30, Action::OpenTarget},
    {127, Section::Open, 4, "ComboBox22", "ComboBox26", "Edit8", "", 19, 23, 31, Action::OpenTarget},
    {143, Section::Command, 1, "ComboBox9", "ComboBox14", "CheckBox1", "", 34, 39, 44, Action::ChangeKeyboardLayout},
    {159, Section::Command, 2, "ComboBox10", "ComboBox15", "CheckBox2", "", 35, 40, 45, Action::StartScreenSaver},
    {271, Section::Command, 3, "ComboBox11", "ComboBox16", "CheckBox3", "", 36, 41, 46, Action::ShutDownComputer},
    {287, Section::Command, 4, "ComboBox12", "ComboBox17", "CheckBox4", "", 37, 42, 47, Action::MinimizeAllWindows},
    {303, Section::Command, 5, "ComboBox13", "ComboBox18", "CheckBox5", "", 38, 43, 48, Action::ToggleCdDoor},
    {319, Section::Info, 0, "", "", "", "", -1, -1, -1, Action::ShowAuthorInfo},
    {335, Section::Launch, 5, "ComboBox27", "ComboBox28", "Edit9", "BitBtn9", 9, 10, 15, Action::OpenTarget},
    {351, Section::Open, 5, "ComboBox29", "ComboBox31", "Edit10", "", 24, 26, 32, Action::OpenTarget},
    {367, Section::Open, 6, "ComboBox30", "ComboBox32", "Edit11", "", 25, 27, 33, Action::OpenTarget},
}};

// The slot of a HotkeyId, or nullptr for an id that is not ours.
const BindingSlot* SlotById(int hotkeyId);
// The slot shown at `index` (1-based) of `section`, or nullptr.
const BindingSlot* SlotAt(Section section, int index);

// The word for "none" in every modifier and key field.
inline constexpr std::string_view kNone = "Нет";

// Offered names, in the order the drop-down lists show them.
inline constexpr std::array<std::string_view, 7> kModifierList{
    "Нет", "Ctrl", "Alt", "Shift", "Alt+Ctrl", "Shift+Alt", "Shift+Ctr"};
// Offered by ComboBox1 only: the modifier list without "Alt".
inline constexpr std::array<std::string_view, 6> kShortModifierList{
    "Нет", "Ctrl", "Shift", "Alt+Ctrl", "Shift+Alt", "Shift+Ctr"};
inline constexpr std::array<std::string_view, 39> kKeyList{
    "Нет", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};

// --- configuration file layout ----------------------------------------------
constexpr int kConfigLineCount = 50;
inline constexpr std::string_view kConfigHeader = "Config*Plvn_V1.0*->Start";
inline constexpr std::string_view kConfigFooter = "End_Config";
inline constexpr std::string_view kConfigFileName = "Config.pv";

// The control stored on each line 1..48 (line 0 and 49 are header and footer),
// gathered from the slots' line columns.  Lines 1..43 are texts, lines 44..48
// the command switches.
constexpr std::array<std::string_view, kConfigLineCount> ConfigLineControls()
{
    std::array<std::string_view, kConfigLineCount> controls{};
    for (const auto& slot : kSlots) {
        if (slot.section == Section::Info)
            continue;
        controls[slot.modifierLine] = slot.modifierField;
        controls[slot.keyLine] = slot.keyField;
        controls[slot.targetLine] = slot.targetField;
    }
    return controls;
}
inline constexpr std::array<std::string_view, kConfigLineCount> kConfigLineControl = ConfigLineControls();
constexpr int kFirstTextLine = 1;
constexpr int kLastTextLine = 43;
constexpr int kFirstSwitchLine = 44;
constexpr int kLastSwitchLine = 48;

// Every stored line belongs to exactly one field: the 48 lines are all taken,
// the texts come first and the five switches last.
constexpr bool ConfigLinesAreWhole()
{
    int taken = 0;
    for (const auto& slot : kSlots) {
        if (slot.section == Section::Info)
            continue;
        for (int line : {slot.modifierLine, slot.keyLine})
            if (line < kFirstTextLine || line > kLastTextLine)
                return false;
        const bool isSwitch = slot.section == Section::Command;
        if (isSwitch != (slot.targetLine >= kFirstSwitchLine && slot.targetLine <= kLastSwitchLine))
            return false;
        if (slot.targetLine < kFirstTextLine || slot.targetLine > kLastSwitchLine)
            return false;
        taken += 3;
    }
    for (int line = kFirstTextLine; line <= kLastSwitchLine; ++line)
        if (kConfigLineControl[line].empty())
            return false;
    return taken == kLastSwitchLine; // 48 fields on 48 distinct lines
}
static_assert(ConfigLinesAreWhole(), "every configuration line must hold one field of one slot");

// The command slot (5 of them, CommandSection 1..5) whose switch is `checkBox`.
const BindingSlot* SlotBySwitch(std::string_view checkBox);

} // namespace plivona
