// The hotkeys of a Linux session, one part of its services (LinuxServices):
// X11 key grabs on an X11 session (x11/X11Hotkeys), the desktop portal's
// global shortcuts on a Wayland one (portal/PortalHotkeys).  The rules of
// each call are those of the seam (Services.h).
#pragma once

#include "app/platform/Services.h"

#include <functional>
#include <string>
#include <vector>

namespace plivona {

class SessionHotkeys {
public:
    virtual ~SessionHotkeys() = default;

    virtual bool add(int id, unsigned modifiers, int vk) = 0;
    // One registration pass; by default each in turn, as add does.
    virtual std::vector<bool> addAll(const std::vector<Services::HotKeyRequest>& requests)
    {
        std::vector<bool> answers;
        answers.reserve(requests.size());
        for (const auto& request : requests)
            answers.push_back(add(request.id, request.modifiers, request.vk));
        return answers;
    }
    virtual void remove(int id) = 0;
    // Why every registration is refused, one plain Russian line; empty when
    // hotkeys can be registered.
    virtual std::string refusal() const { return {}; }
    // Services::hotkeyPassReason.
    virtual std::string passReason() const { return {}; }
    // Services::abandonHotkeyPass.
    virtual void abandonPass() {}
    // Whether a press of `id` from outside (plivona --press) is taken though
    // `id` holds no combination: the session's own key bindings press it
    // (a compositor without global shortcuts, given the lines for them).
    virtual bool takesOutsidePress(int id) const
    {
        (void)id;
        return false;
    }
    // The user switched the hotkeys off: no press from outside is taken
    // until the next pass (Services::hotkeysSwitchedOff).
    virtual void dropOutsidePresses() {}
    // Gets the ids of held hotkeys the session took back and could not give
    // again, with the reason (Services::deliverHotkeysLost).
    using LostHandler = std::function<void(const std::vector<int>& ids, const std::string& reason)>;
    virtual void setLostHandler(LostHandler handler) { (void)handler; }
    // Gets told when a registration begins (true) and ends (false) waiting
    // for the desktop's answer (Services::deliverHotkeyWait).
    using WaitHandler = std::function<void(bool waiting)>;
    virtual void setWaitHandler(WaitHandler handler) { (void)handler; }
};

} // namespace plivona
