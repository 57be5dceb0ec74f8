/*
 * Decides from the arguments whether the program starts, answers in text or hands a press to the
 * running copy, and words the outcome of such a press. ReadCommandLine writes to the streams it is
 * given and returns a request; printing, sending and exiting are the caller's work. After a press
 * the caller takes its outcome to PressOutcomeLine for stderr and to PressExitStatus for the exit
 * status. The functions keep no state between calls.
 */
#include "app/CommandLine.h"

#include "bindings/BindingTable.h"

namespace plivona {

namespace {

#ifdef _WIN32
// Leaves out --press, which ReadCommandLine refuses on Windows.
constexpr std::string_view kHelp =
    "Usage: plivona.exe [--help] [--version]\n"
    "\n"
    "Plivona binds system-wide hotkeys to actions: five program launches,\n"
    "five standard commands and six folders or web pages, plus\n"
    "Ctrl+Alt+Shift+Enter for information about the program.  It lives in the\n"
    "notification area: a left click on its icon shows the editor, a right\n"
    "click switches all hotkeys off or on.\n"
    "\n"
    "Plivona reads and writes its files in its current folder, the folder it\n"
    "is started in: Config.pv (the hotkeys), pv11.pvh (the help), sliv.scf\n"
    "(opened to show the desktop), and error.pvo (the report of a failed\n"
    "registration).  Unpacked from the zip, start it in the folder it came\n"
    "in.  The installer's menu entry starts it in %APPDATA%\\Plivona; started\n"
    "there, it copies the delivered files Config.pv, pv11.pvh and sliv.scf\n"
    "from its own folder when they are missing, and never replaces the\n"
    "user's.\n"
    "\n"
    "Options:\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n";
#else
// The numbers under --press are plain text: ParseHotkeyId accepts what kSlots holds, so a changed
// table needs this text and the error line in ReadCommandLine changed too.
constexpr std::string_view kHelp =
    "Usage: plivona [--help] [--version] [--press ID]\n"
    "\n"
    "Plivona binds system-wide hotkeys to actions: five program launches,\n"
    "five standard commands and six folders or web pages, plus\n"
    "Ctrl+Alt+Shift+Enter for information about the program.  It lives in the\n"
    "notification area: a left click on its icon shows the editor, a right\n"
    "click switches all hotkeys off or on.\n"
    "\n"
    "Plivona reads and writes its files in the current folder: Config.pv (the\n"
    "hotkeys), pv11.pvh (the help), sliv.scf, and error.pvo (the report of a\n"
    "failed registration).  The menu entry starts it through plivona-launch,\n"
    "which uses the folder ${XDG_DATA_HOME:-~/.local/share}/plivona and puts\n"
    "the delivered files there the first time.  plivona-launch --autostart\n"
    "starts Plivona at every login, plivona-launch --no-autostart no longer.\n"
    "\n"
    "Options:\n"
    "  --help      show this help and exit\n"
    "  --version   show the version and exit\n"
    "  --press ID  press the binding with HotkeyId ID in the running copy\n"
    "              (15, 31, ... 159 and 271, 287, ... 367), as if its keys\n"
    "              were pressed: for a desktop's own key bindings where the\n"
    "              desktop gives programs no global hotkeys.  Exit status 0\n"
    "              when the running copy took the press, 1 otherwise (no copy\n"
    "              runs, its hotkeys are off, one of its boxes is open), 2 for\n"
    "              an ID that names no binding\n";
#endif

#ifndef _WIN32
// A HotkeyId of the binding table, written in decimal digits alone.
std::optional<int> ParseHotkeyId(std::string_view text)
{
    // At most four digits keep the value within 9999, so the sum below cannot overflow. An empty
    // text would otherwise pass the loop as 0.
    if (text.empty() || text.size() > 4)
        return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        // "31" gives 3, then 3 * 10 + 1 = 31; leading zeros add nothing, so "0031" names the same
        // binding.
        value = value * 10 + (c - '0');
    }
    for (const auto& slot : kSlots)
        if (slot.hotkeyId == value)
            return value;
    return std::nullopt;
}
#endif

} // namespace

CommandLineRequest ReadCommandLine(int argc, const char* const* argv, std::ostream& out,
                                   std::ostream& err)
{
    CommandLineRequest request;
    // The first --version, --help or bad --press settles the answer at once, even after a valid
    // --press. A valid --press does not end the loop, so a later one replaces it. Unknown
    // arguments are passed over.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--version") {
            out << "Plivona " << kProgramVersion << "\n";
            return {CommandLineRequest::Kind::Answered, 0, 0};
        }
        if (arg == "--help" || arg == "-h") {
            out << kHelp;
            return {CommandLineRequest::Kind::Answered, 0, 0};
        }
        if (arg == "--press" || arg.substr(0, 8) == "--press=") {
#ifdef _WIN32
            err << "plivona --press: на Windows нажатия передаются только самими кнопками.\n";
            return {CommandLineRequest::Kind::Answered, 2, 0};
#else
            std::string_view value;
            // "--press=31" is longer than 7 characters and its value starts at offset 8. A bare
            // "--press" takes the next argument, whatever it is, and ++i keeps the loop from
            // reading it again. With nothing there the value stays empty and is refused below.
            if (arg.size() > 7)
                value = arg.substr(8);
            else if (i + 1 < argc)
                value = argv[++i];
            const std::optional<int> id = ParseHotkeyId(value);
            if (!id) {
                err << "plivona --press: нет привязки с номером \"" << value
                    << "\" (номера: 15, 31, ... 159 и 271, 287, ... 367).\n";
                return {CommandLineRequest::Kind::Answered, 2, 0};
            }
            request = {CommandLineRequest::Kind::Press, 0, *id};
#endif
        }
    }
    return request;
}

PressOutcome PressAnswerOf(unsigned answer)
{
    // Cases rather than a cast: NoCopy has the value 4, and an answer of 4 must not be taken for
    // it.
    switch (answer) {
    case 0:
        return PressOutcome::Taken;
    case 1:
        return PressOutcome::HotkeysOff;
    case 2:
        return PressOutcome::NotBound;
    case 3:
        return PressOutcome::BoxOpen;
    default:
        return PressOutcome::NoAnswer;
    }
}

int PressExitStatus(PressOutcome outcome)
{
    // Gives 0 or 1; status 2, for a bad ID, comes from ReadCommandLine before anything is sent.
    return outcome == PressOutcome::Taken ? 0 : 1;
}

std::string PressOutcomeLine(PressOutcome outcome, int id)
{
    const std::string press = "plivona --press " + std::to_string(id) + ": ";
    // The texts carry no line break; the caller adds it when the line is not empty.
    switch (outcome) {
    case PressOutcome::Taken:
        return {};
    case PressOutcome::HotkeysOff:
        return press + "кнопки Plivona отключены, нажатие не принято.";
    case PressOutcome::NotBound:
        return press + "у этой привязки нет кнопки, нажатие не принято.";
    case PressOutcome::BoxOpen:
        return press + "у Plivona открыто окно сообщения, нажатие не принято.";
    case PressOutcome::NoCopy:
        return press + "Plivona не запущена.";
    case PressOutcome::NoAnswer:
        return press + "запущенная Plivona не ответила.";
    case PressOutcome::NoBus:
        return press + "нет сеансовой шины D-Bus, запущенную Plivona не найти.";
    }
    // Reached only with a value outside the enumeration, since each enumerator returns above.
    return {};
}

} // namespace plivona
