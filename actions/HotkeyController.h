// Answers the hotkeys: owns the registration of the seventeen bindings, the
// standard commands and the dispatcher, takes the seam's hotkey notices and
// reads the binding values through BindingFields.  No window is involved in
// a press: notice -> dispatcher -> the target field's text or a command ->
// the seam.
#pragma once

#include "actions/Dispatcher.h"
#include "actions/StandardCommands.h"
#include "app/platform/Services.h"
#include "bindings/BindingFields.h"
#include "registration/Registration.h"

#include <functional>
#include <string>

namespace plivona {

class HotkeyController {
public:
    // `setHelpPane` replaces the help pane's text (the information hotkey
    // writes there); `now` gives the date and time of the report.  Takes the
    // seam's notices until it is destroyed.
    HotkeyController(Services& services, BindingFields& fields,
                     std::function<void(const std::string&)> setHelpPane,
                     std::function<std::string()> now);
    ~HotkeyController();
    HotkeyController(const HotkeyController&) = delete;
    HotkeyController& operator=(const HotkeyController&) = delete;

    Registration& registration() { return m_registration; }

    // A message as the program's loop takes it.  An error raised on the way
    // is shown in the standard error box and the program goes on.
    void ApplicationEvents1Message(const Message& msg, bool& handled);

private:
    Services& m_services;
    BindingFields& m_fields;
    Registration m_registration;
    StandardCommands m_commands;
};

} // namespace plivona
