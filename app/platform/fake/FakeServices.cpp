/*
 * Writes each recorded call down as one text line in a shared list, and keeps just enough state to
 * answer as a desktop would. Single registrations go through a table of held combinations. A pass
 * first runs the test's callbacks, which may abandon it, and then hands its requests to the base
 * class.
 */
#include "app/platform/fake/FakeServices.h"

#include "bindings/KeyNames.h"

namespace plivona {

bool FakeServices::registerHotKey(int id, unsigned modifiers, int vk)
{
    // Recorded before any check, so refused attempts show up in the list too.
    calls.push_back("register " + std::to_string(id) + " " + std::to_string(modifiers) + " " +
                    std::to_string(vk));
    if (!refusal.empty())
        return false;
    // As the X11 backend: no combination at all (0, 0) holds nothing and is
    // accepted; otherwise only keys of the key table can be grabbed.
    if (IsNoCombination(modifiers, vk))
        return !registered.count(id);
    if (modifiers > 7 || vk < 1 || vk > 254 || !IsKeyCode(vk))
        return false;
    // An id that holds a combination must be unregistered before it can take another.
    if (registered.count(id) || heldElsewhere.count({modifiers, vk}))
        return false;
    // One combination serves one id: while 15 holds (2, 65), asking for (2, 65) under 16 fails.
    for (const auto& [other, combo] : registered)
        if (combo == std::make_pair(modifiers, vk))
            return false;
    registered[id] = {modifiers, vk};
    return true;
}

// A pass runs the user's doings while it waits; one the program abandons
// meanwhile binds nothing, as the portal's withdrawn request does.
std::vector<bool> FakeServices::registerHotKeys(const std::vector<HotKeyRequest>& requests)
{
    m_inPass = true;
    // Cleared at the start, so an earlier abandoned pass can't refuse this one.
    m_abandoned = false;
    if (whileWaiting) {
        calls.push_back("wait");
        deliverHotkeyWait(true);
        whileWaiting();
        deliverHotkeyWait(false);
    }
    if (duringPass)
        duringPass();
    m_inPass = false;
    // One false per request keeps the answers aligned with the requests, and the table stays
    // untouched.
    if (m_abandoned)
        return std::vector<bool>(requests.size(), false);
    return Services::registerHotKeys(requests);
}

void FakeServices::abandonHotkeyPass()
{
    calls.emplace_back("abandon pass");
    // Outside a pass the call is only recorded.
    if (m_inPass)
        m_abandoned = true;
}

void FakeServices::unregisterHotKey(int id)
{
    calls.push_back("unregister " + std::to_string(id));
    // Erasing an id that holds nothing changes nothing.
    registered.erase(id);
}

void FakeServices::shellOpen(const std::string& target, const std::string& verb, int showCmd)
{
    calls.push_back("open " + target + "|" + verb + "|" + std::to_string(showCmd));
    if (onShellOpen)
        onShellOpen(target);
}

void FakeServices::activateKeyboardLayout(int hkl, unsigned flags)
{
    calls.push_back("layout " + std::to_string(hkl) + " " + std::to_string(flags));
}

void FakeServices::startScreenSaver()
{
    calls.push_back("screensaver");
}

void FakeServices::enableShutdownPrivilege(const std::string& privilegeName)
{
    calls.push_back("privilege " + privilegeName);
}

void FakeServices::exitWindows(unsigned flags)
{
    calls.push_back("exit " + std::to_string(flags));
}

void FakeServices::mciSendString(const std::string& command)
{
    calls.push_back("mci " + command);
}

void FakeServices::showDesktop(const std::string& shellCommandFile)
{
    calls.push_back("desktop " + shellCommandFile);
    showingDesktop = true;
}

void FakeServices::showMessageBox(const std::string& text, const std::string& caption,
                                  BoxIcon icon, BoxOwner owner)
{
    calls.push_back("box " + caption + "|" + text);
    // Stored before the callback runs, so the callback already finds the box in the list.
    boxes.push_back({text, caption, icon, owner});
    if (whileBoxOpen)
        whileBoxOpen(boxes.back());
}

bool FakeServices::leaveShowDesktop()
{
    calls.push_back("desktop leave");
    // True only for the first call after the desktop was shown, as the flag is cleared here.
    const bool wasShowing = showingDesktop;
    showingDesktop = false;
    return wasShowing;
}

std::vector<std::string> FakeServices::callsStartingWith(const std::string& prefix) const
{
    std::vector<std::string> out;
    // Matches at position 0 only: "register 1" finds "register 15 2 65" but not "unregister 1"; an
    // empty prefix returns every call.
    for (const auto& call : calls)
        if (call.rfind(prefix, 0) == 0)
            out.push_back(call);
    return out;
}

} // namespace plivona
