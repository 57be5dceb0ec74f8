// The system seam on Linux, for every session: what all of Linux shares
// (starting programs, the desktop's opener, shutdown through logind, the CD
// tray, the kernel version, message boxes drawn by Qt), beside the session's
// own parts: its hotkeys (SessionHotkeys), its desktop's commands
// (DesktopCommands) and what the program's windows need (SessionWindows).
// The parts are chosen by session and desktop in one place
// (SystemServices.cpp); a part left out refuses or does nothing.
#pragma once

#include "app/platform/Services.h"
#include "app/platform/linux/DesktopCommands.h"
#include "app/platform/linux/SessionHotkeys.h"
#include "app/platform/linux/SessionWindows.h"

#include <QObject>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace plivona {

class ProgramStarter;

class LinuxServices : public QObject, public Services {
    Q_OBJECT
public:
    explicit LinuxServices(QObject* parent = nullptr);
    ~LinuxServices() override;

    LinuxServices(const LinuxServices&) = delete;
    LinuxServices& operator=(const LinuxServices&) = delete;

    void setHotkeys(std::unique_ptr<SessionHotkeys> hotkeys);
    void setCommands(std::unique_ptr<DesktopCommands> commands);
    void setWindows(std::unique_ptr<SessionWindows> windows);
    // Every registration is refused from now on, and `reason` says why
    // (hotkeyRefusal): a second copy of the program binds nothing.
    void refuseHotkeys(std::string reason) { m_refusal = std::move(reason); }

    // A press of binding `id` that comes from outside (plivona --press), as
    // a press of its combination would come: taken only while `id` holds a
    // combination and none of the program's boxes is open, and then posted
    // to the event loop.  Returns the number of the PressOutcome.
    unsigned takePress(int id);

    bool registerHotKey(int id, unsigned modifiers, int vk) override;
    std::vector<bool> registerHotKeys(const std::vector<HotKeyRequest>& requests) override;
    void unregisterHotKey(int id) override;
    std::string hotkeyRefusal() const override;
    std::string hotkeyPassReason() const override;
    void abandonHotkeyPass() override;
    void hotkeysSwitchedOff() override;

    void shellOpen(const std::string& target, const std::string& verb, int showCmd) override;

    void activateKeyboardLayout(int hkl, unsigned flags) override;
    void startScreenSaver() override;
    void enableShutdownPrivilege(const std::string& privilegeName) override;
    void exitWindows(unsigned flags) override;
    void mciSendString(const std::string& command) override;
    void showDesktop(const std::string& shellCommandFile) override;
    bool leaveShowDesktop() override;
    void prepareNormalShow(std::uintptr_t window) override;
    bool windowsCloseFromOutside() const override { return m_closeFromOutside; }
    // A Wayland session: the desktop lets the user close any window.
    void setWindowsCloseFromOutside(bool closable) { m_closeFromOutside = closable; }
    bool hotkeyWaitWindowAllowed() const override { return m_waitWindowAllowed; }
    // Whether a window may show while a pass waits for the desktop's
    // answer (Services::hotkeyWaitWindowAllowed); allowed by default.
    void setHotkeyWaitWindowAllowed(bool allowed) { m_waitWindowAllowed = allowed; }
    std::string minimizeRefusal() const override { return m_minimizeRefusal; }
    // A desktop that minimises no windows (sway), and why.
    void setMinimizeRefusal(std::string reason) { m_minimizeRefusal = std::move(reason); }

    std::uint32_t systemVersion() override;

    // A line the desktop gives the user about a command it cannot do: a
    // free box with the program's caption.
    void tell(const std::string& text);

protected:
    void showMessageBox(const std::string& text, const std::string& caption, BoxIcon icon,
                        BoxOwner owner) override;

private:
    ProgramStarter* m_starter;
    bool m_closeFromOutside = false;
    bool m_waitWindowAllowed = true;
    std::string m_refusal;
    std::string m_minimizeRefusal;
    // The ids that hold a combination now.
    std::set<int> m_held;
    // Declared after the starter: the parts go first.
    std::unique_ptr<SessionWindows> m_windows;
    std::unique_ptr<DesktopCommands> m_commands;
    std::unique_ptr<SessionHotkeys> m_hotkeys;
};

} // namespace plivona
