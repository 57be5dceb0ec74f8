// Message boxes drawn by Qt, for the Linux backend.
#pragma once

#include "app/platform/Services.h"

#include <string>

namespace plivona {

// Shows a modal box with an OK button and returns when it is closed.  A free
// box has no owner; an application box is modal for the whole application.
void ShowQtMessageBox(const std::string& text, const std::string& caption, BoxIcon icon,
                      BoxOwner owner);

} // namespace plivona
