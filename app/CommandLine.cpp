#include "app/CommandLine.h"

namespace plivona {

namespace {

#ifdef _WIN32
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
constexpr std::string_view kHelp =
    "Usage: plivona [--help] [--version]\n"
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
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n";
#endif

} // namespace

std::optional<int> AnswerCommandLine(int argc, const char* const* argv, std::ostream& out)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--version") {
            out << "Plivona " << kProgramVersion << "\n";
            return 0;
        }
        if (arg == "--help" || arg == "-h") {
            out << kHelp;
            return 0;
        }
    }
    return std::nullopt;
}

} // namespace plivona
