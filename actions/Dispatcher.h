// Turns a pressed hotkey into its action.
#pragma once

#include "actions/StandardCommands.h"
#include "app/platform/Services.h"
#include "bindings/BindingFields.h"

#include <cstdint>

namespace plivona {

// The part of a message the dispatcher looks at.
struct Message {
    std::uint32_t message = 0;
    std::uint32_t wParam = 0;
};

// Every message the program's loop takes comes here.  For a hotkey notice of
// a launch or open binding the target field's current text goes unchanged to
// the shell's open; for a command or the information hotkey the command
// runs.  `handled` is never set.
void ApplicationEvents1Message(const Message& msg, bool& handled, const BindingFields& fields,
                               StandardCommands& commands, Services& services);

} // namespace plivona
