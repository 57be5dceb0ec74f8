#include "actions/Dispatcher.h"

#include <array>
#include <string_view>
#include <utility>

namespace plivona {
namespace {

// The bindings that open their target, in the order they are tested.
constexpr std::array<std::pair<std::uint32_t, std::string_view>, 11> kTargets{{
    {15, "Edit1"}, {31, "Edit2"}, {47, "Edit3"}, {63, "Edit4"},
    {79, "Edit5"}, {95, "Edit6"}, {111, "Edit7"}, {127, "Edit8"},
    {335, "Edit9"}, {351, "Edit10"}, {367, "Edit11"},
}};

using Command = void (StandardCommands::*)();
constexpr std::array<std::pair<std::uint32_t, Command>, 6> kCommands{{
    {143, &StandardCommands::ChangeKeyboardLayout},
    {159, &StandardCommands::StartScreenSaver},
    {271, &StandardCommands::ShutDownComputer},
    {287, &StandardCommands::MinimizeAllWindows},
    {303, &StandardCommands::ToggleCdDoor},
    {319, &StandardCommands::ShowAuthorInfo},
}};

} // namespace

void ApplicationEvents1Message(const Message& msg, bool& /*handled*/, const BindingFields& fields,
                               StandardCommands& commands, Services& services)
{
    if (msg.message != kHotkeyNotice)
        return;
    std::string target;
    // Independent tests, one after the other: a match skips nothing.
    for (const auto& [id, edit] : kTargets)
        if (msg.wParam == id)
            target = fields.text(edit);
    for (const auto& [id, command] : kCommands)
        if (msg.wParam == id)
            (commands.*command)();
    if (!target.empty())
        services.shellOpen(target, "open", kShowNormal);
}

} // namespace plivona
