// The options the program answers on the command line without opening a
// window: --version, --help, and on Linux --press ID, which hands a press of
// one binding to the copy of the program that runs for this user.  Every
// other argument is left to the toolkit (-display, -platform, -session ...).
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace plivona {

// The program's version, as its windows show it ("Plivona V1.1.").
inline constexpr std::string_view kProgramVersion = "1.1";

// What the arguments ask for.
struct CommandLineRequest {
    enum class Kind {
        Start,    // the program starts
        Answered, // answered here: exit with `status`
        Press,    // hand a press of the binding `pressId` to the running copy
    };
    Kind kind = Kind::Start;
    int status = 0;
    int pressId = 0;
};

// Reads the arguments.  The version and the help are written to `out`; a
// --press without a HotkeyId of the binding table after it is answered with
// status 2 and one line on `err`.
CommandLineRequest ReadCommandLine(int argc, const char* const* argv, std::ostream& out,
                                   std::ostream& err);

// How a --press ended.  The running copy answers the request with one of
// the first four, by its number (PressAnswerOf).
enum class PressOutcome {
    Taken = 0,      // the running copy acts on it as on a real press
    HotkeysOff = 1, // its hotkeys are off
    NotBound = 2,   // its hotkeys are on, but this binding has no combination
    BoxOpen = 3,    // one of its message boxes is open, and takes presses
    NoCopy,         // no copy runs for this user
    NoAnswer,       // the running copy gave no answer in time
    NoBus,          // there is no session bus to reach a copy by
};

// The outcome of the running copy's answer; an answer of no known number
// counts as none.
PressOutcome PressAnswerOf(unsigned answer);

// The exit status of a --press: 0 when the running copy took it, 1 otherwise.
int PressExitStatus(PressOutcome outcome);

// The one line a --press of binding `id` writes on stderr; empty when taken.
std::string PressOutcomeLine(PressOutcome outcome, int id);

} // namespace plivona
