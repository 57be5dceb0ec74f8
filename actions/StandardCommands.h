// The six fixed actions of the command hotkeys and the information hotkey.
// None examines a result or reports a failure here: where a desktop cannot
// do a command, the seam's backend tells the user itself.
#pragma once

#include "app/platform/Services.h"

#include <functional>
#include <string>
#include <string_view>

namespace plivona {

inline constexpr std::string_view kInfoCaption = "Plivona (информация)";
inline constexpr std::string_view kShutdownPrivilege = "SeShutdownPrivilege";
inline constexpr std::string_view kShellCommandFile = "sliv.scf";
inline constexpr std::string_view kCdOpenCommand = "Set cdaudio door open wait";
inline constexpr std::string_view kCdCloseCommand = "Set cdaudio door closed wait";

// Who wrote the program: the text of the information box, and the text put
// into the help pane once the box is closed.
std::string AuthorInfoBoxText();
std::string AuthorInfoPaneText();

class StandardCommands {
public:
    // `setHelpPane` replaces the whole text of the help pane.
    StandardCommands(Services& services, std::function<void(const std::string&)> setHelpPane);

    void ChangeKeyboardLayout();
    void StartScreenSaver();
    // Asks for the right to shut down, then shuts down at once without a
    // question, but lets the other programs save their work.
    void ShutDownComputer();
    void MinimizeAllWindows();
    // Opens the CD tray, or closes it, following the program's own idea of
    // the tray, which flips whatever the drive did.
    void ToggleCdDoor();
    void ShowAuthorInfo();

    bool cdDoorClosed() const { return m_cdDoorClosed; }

private:
    Services& m_services;
    std::function<void(const std::string&)> m_setHelpPane;
    bool m_cdDoorClosed = true;
};

} // namespace plivona
