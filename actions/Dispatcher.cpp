/*
 * Narrows the message stream to hotkey notices and matches the id in wParam against the binding
 * table. An open binding yields its target field's text for the shell; any other action becomes
 * one call on StandardCommands. The shell call waits until both passes are over, so a matching
 * command runs before a target opens.
 */
#include "actions/Dispatcher.h"

#include "bindings/BindingTable.h"

namespace plivona {
namespace {

bool Pressed(const Message& msg, const BindingSlot& slot)
{
    // The id gets the same unsigned cast in Services::deliverHotkey, so both sides compare as
    // 32-bit values.
    return msg.wParam == static_cast<std::uint32_t>(slot.hotkeyId);
}

void RunCommand(StandardCommands& commands, Action action)
{
    switch (action) {
    case Action::ChangeKeyboardLayout:
        commands.ChangeKeyboardLayout();
        break;
    case Action::StartScreenSaver:
        commands.StartScreenSaver();
        break;
    case Action::ShutDownComputer:
        commands.ShutDownComputer();
        break;
    case Action::MinimizeAllWindows:
        commands.MinimizeAllWindows();
        break;
    case Action::ToggleCdDoor:
        commands.ToggleCdDoor();
        break;
    case Action::ShowAuthorInfo:
        commands.ShowAuthorInfo();
        break;
    case Action::OpenTarget:
        // The dispatcher's second pass leaves this action out; opening needs the field's text,
        // which is not passed here.
        break;
    }
}

} // namespace

void ApplicationEvents1Message(const Message& msg, bool& /*handled*/, const BindingFields& fields,
                               StandardCommands& commands, Services& services)
{
    if (msg.message != kHotkeyNotice)
        return;
    std::string target;
    // Independent tests, one after the other: a match skips nothing.  The
    // targets first, then the commands, each in the order of the table.
    for (const auto& slot : kSlots)
        if (slot.action == Action::OpenTarget && Pressed(msg, slot))
            target = fields.text(slot.targetField);
    for (const auto& slot : kSlots)
        if (slot.action != Action::OpenTarget && Pressed(msg, slot))
            RunCommand(commands, slot.action);
    // A press whose target field is empty opens nothing.
    if (!target.empty())
        services.shellOpen(target, "open", kShowNormal);
}

} // namespace plivona
