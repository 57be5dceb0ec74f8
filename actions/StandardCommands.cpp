/*
 * Turns each fixed action into calls on Services, passing the constants of the header. The
 * commands keep no state except the assumed position of the CD tray. The information command also
 * writes to the help pane through the callback given at construction.
 */
#include "actions/StandardCommands.h"

namespace plivona {

std::string AuthorInfoBoxText()
{
    return "Plivona V1.1 - горячие клавиши для программ, команд и папок.\n"
           "Автор: команда Plivona.\n"
           "Программа бесплатная.";
}

std::string AuthorInfoPaneText()
{
    return "Plivona V1.1\n"
           "Программу написала команда Plivona.\n"
           "Программа бесплатная.";
}

StandardCommands::StandardCommands(Services& services,
                                   std::function<void(const std::string&)> setHelpPane)
    : m_services(services), m_setHelpPane(std::move(setHelpPane))
{
}

void StandardCommands::ChangeKeyboardLayout()
{
    m_services.activateKeyboardLayout(kHklPrev, 0);
}

void StandardCommands::StartScreenSaver()
{
    m_services.startScreenSaver();
}

void StandardCommands::ShutDownComputer()
{
    m_services.enableShutdownPrivilege(std::string(kShutdownPrivilege));
    // The privilege request has to come first, since Windows refuses the shutdown without it. The
    // flags combine to 0x01 | 0x10 = 0x11.
    m_services.exitWindows(kExitShutdown | kExitForceIfHung);
}

void StandardCommands::MinimizeAllWindows()
{
    m_services.showDesktop(std::string(kShellCommandFile));
}

void StandardCommands::ToggleCdDoor()
{
    // Starts out true, so the first press sends the open command, the second the close command,
    // and so on.
    if (m_cdDoorClosed) {
        m_services.mciSendString(std::string(kCdOpenCommand));
        m_cdDoorClosed = false;
    } else {
        m_services.mciSendString(std::string(kCdCloseCommand));
        m_cdDoorClosed = true;
    }
}

void StandardCommands::ShowAuthorInfo()
{
    // Returns only when the box is closed; until then deliverHotkey drops further presses.
    m_services.messageBox(AuthorInfoBoxText(), std::string(kInfoCaption), BoxIcon::Information,
                          BoxOwner::Application);
    // Calling an empty std::function would throw, so a missing callback just leaves the pane
    // alone.
    if (m_setHelpPane)
        m_setHelpPane(AuthorInfoPaneText());
}

} // namespace plivona
