// One command to sway over its IPC socket (SWAYSOCK), answered at once by
// sway; a second at most is waited for.
#pragma once

#include <optional>
#include <string>

namespace plivona {

// Sway's answer (its JSON payload) to the command, or nothing where no sway
// answered on `socketPath`.
std::optional<std::string> RunSwayCommand(const std::string& socketPath, const std::string& command);

} // namespace plivona
