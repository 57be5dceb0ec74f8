// What a registration pass through the desktop portal came to, beyond which
// combinations it bound, for the desktop's own words to the user (its
// approval dialog, its settings).  Pure rules.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace plivona {

// A combination the desktop holds itself, which its portal would answer as
// bound and never deliver: one of the desktop's own bindings, or a shortcut
// the user made in the desktop's settings.
struct DesktopHeldCombination {
    unsigned modifiers;
    int vk;
    bool usersOwn = false;
    bool operator==(const DesktopHeldCombination&) const = default;
};

// A keyboard layout switch the desktop keeps on two modifiers, where a
// combination holding both keys of the pair never comes through its portal
// (KDE Plasma): `name` as the user knows it ("Alt+Shift"), none where
// empty; `holds` tells whether a combination's modifiers hold the pair.
struct DesktopLayoutSwitch {
    std::string name;
    std::function<bool(unsigned modifiers)> holds;
};

// How the desktop answered the pass's bind.
enum class PortalAnswer {
    None,          // not asked, or no answer of the kinds below
    Given,         // the desktop answered the bind (whatever it bound)
    Cancelled,     // the user cancelled the desktop's approval dialog
    TimedOut,      // no answer in time (the dialog may still be up)
    StaleSessions, // the desktop's backend keeps sessions of a portal
                   // service that restarted, and they could not be closed
};

struct PortalPassOutcome {
    PortalAnswer answer = PortalAnswer::None;
    std::size_t heldByDesktop = 0; // refused before the desktop was asked
    std::size_t heldByUser = 0;    // the same, the user's own shortcuts
    std::size_t turnedOff = 0;     // left out of the bind by the user
    std::size_t noKey = 0;         // answered with no key (KDE: refused in
                                   // its dialog)
    std::size_t heldByLayoutSwitch = 0; // refused before the desktop was
                                        // asked: the layout switch's pair
    bool infoHotkeyHeld = false;        // the information hotkey among them
    std::string layoutSwitch = {};      // the switch's name
};

} // namespace plivona
