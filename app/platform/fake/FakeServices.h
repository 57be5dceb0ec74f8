// A recording stand-in for the system seam, for the tests.  Message boxes
// return at once and are recorded; hotkeys are kept in a table that refuses
// what the real systems refuse.
#pragma once

#include "app/platform/Services.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace plivona {

class FakeServices : public Services {
public:
    struct Box {
        std::string text;
        std::string caption;
        BoxIcon icon;
        BoxOwner owner;
    };

    // Every call in order, one line each ("register 15 2 65", "open x|open|1").
    std::vector<std::string> calls;
    std::vector<Box> boxes;
    // id -> (modifiers, vk) of what is registered now.
    std::map<int, std::pair<unsigned, int>> registered;
    // Combinations that another program holds.
    std::set<std::pair<unsigned, int>> heldElsewhere;
    // When set, every registration is refused for this reason, as on a
    // session that offers no way to bind hotkeys.
    std::string refusal;
    // When set, a registration pass waits for the desktop's answer as on a
    // desktop that asks the user first: the wait begins, this runs (the
    // user answering), the wait ends, and then the pass registers.
    std::function<void()> whileWaiting;
    // Why the last pass's refused combinations were refused, as a backend
    // that knows tells it.
    std::string passReason;
    // Runs inside every registration pass, before its answers: what the user
    // does while the desktop asks for its approval.
    std::function<void()> duringPass;
    // Runs while a box is "open" (before it returns).
    std::function<void(const Box&)> whileBoxOpen;
    // Runs at every shell open.
    std::function<void(const std::string& target)> onShellOpen;
    std::uint32_t version = 0x0A000006;
    // Whether the desktop lets the user close any window (a Wayland session).
    bool closeFromOutside = false;
    // Whether a window may show while a pass waits for the desktop (not on
    // Qt's Wayland plugin).
    bool waitWindowAllowed = true;
    // What minimizeRefusal() answers.
    std::string noMinimize;
    // Whether the desktop is shown (after showDesktop, until leaveShowDesktop).
    bool showingDesktop = false;
    // Whether the application's taskbar entry is shown, as the program last
    // asked.
    bool taskbarEntryShown = false;
    int trayHostMenuCloses = 0;

    bool registerHotKey(int id, unsigned modifiers, int vk) override;
    std::vector<bool> registerHotKeys(const std::vector<HotKeyRequest>& requests) override;
    void unregisterHotKey(int id) override;
    std::string hotkeyRefusal() const override { return refusal; }
    std::string hotkeyPassReason() const override { return passReason; }
    // Records "abandon pass".
    void abandonHotkeyPass() override;
    // Records "switched off".
    void hotkeysSwitchedOff() override { calls.emplace_back("switched off"); }
    void shellOpen(const std::string& target, const std::string& verb, int showCmd) override;
    void activateKeyboardLayout(int hkl, unsigned flags) override;
    void startScreenSaver() override;
    void enableShutdownPrivilege(const std::string& privilegeName) override;
    void exitWindows(unsigned flags) override;
    void mciSendString(const std::string& command) override;
    void showDesktop(const std::string& shellCommandFile) override;
    bool leaveShowDesktop() override;
    void prepareNormalShow(std::uintptr_t) override {}
    bool windowsCloseFromOutside() const override { return closeFromOutside; }
    bool hotkeyWaitWindowAllowed() const override { return waitWindowAllowed; }
    std::string minimizeRefusal() const override { return noMinimize; }
    std::uint32_t systemVersion() override { return version; }
    void showTaskbarEntry(bool shown) override { taskbarEntryShown = shown; }
    void closeTrayHostMenu() override { ++trayHostMenuCloses; }

    // A request of the system to minimise or restore the application.
    void requestFromSystem(ApplicationRequest request) { deliverRequest(request); }
    // The notification area went away or came.
    void trayChanged(bool available) { deliverTrayChange(available); }
    void hotkeysLost(const std::vector<int>& ids, const std::string& reason)
    {
        deliverHotkeysLost(ids, reason);
    }

    // The desktop's answer to a registration is awaited, or has come.
    void hotkeyWait(bool waiting) { deliverHotkeyWait(waiting); }

    // The calls that start with `prefix`.
    std::vector<std::string> callsStartingWith(const std::string& prefix) const;

protected:
    bool m_inPass = false;
    bool m_abandoned = false;

    void showMessageBox(const std::string& text, const std::string& caption, BoxIcon icon,
                        BoxOwner owner) override;
};

} // namespace plivona
