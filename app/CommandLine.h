// The options the program answers on the command line without opening a
// window: --version and --help.  Every other argument is left to the
// toolkit (-display, -platform ...).
#pragma once

#include <optional>
#include <ostream>
#include <string_view>

namespace plivona {

// The program's version, as its windows show it ("Plivona V1.1.").
inline constexpr std::string_view kProgramVersion = "1.1";

// When the arguments ask for the version or the help, writes it to `out`
// and returns the exit status; otherwise nullopt, and the program starts.
std::optional<int> AnswerCommandLine(int argc, const char* const* argv, std::ostream& out);

} // namespace plivona
