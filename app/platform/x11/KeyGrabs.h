// The hotkeys' passive key grabs on the root window.
//
// The keys a combination names come from the keyboard map (KeyboardMap.h).
// Keeps the program's own table of what it holds: X lets one client grab a
// combination twice and does not count grabs, so a second id for a
// combination already held, and an id that already holds one, are refused
// here; so is a combination whose keys share a keycode with one of ours under
// the same modifiers.  Every grab is checked, every
// lock variant (CapsLock, NumLock, ScrollLock) of a combination is taken on
// every keycode of its key, all or nothing; the lock masks come from the
// server's modifier mapping, and everything is grabbed anew when the
// keyboard mapping changes.
//
// A layout switch on two modifiers (LayoutSwitch.h) cuts a press of both
// short by one of them: such a combination is also grabbed as each state
// it can arrive with.  A press is read by the keys physically down, and a
// grab whose state may stand for more than one combination holds the
// keyboard until the press has been read, so that a press that is not ours
// goes on to the focused window (allowEvents).  A combination whose shorter
// state another program holds cannot be pressed whole and is refused.
#pragma once

#include "app/platform/x11/KeyboardMap.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct xcb_connection_t;

namespace plivona {

class KeyGrabs {
public:
    KeyGrabs(xcb_connection_t* conn, std::uint32_t root);
    ~KeyGrabs();

    KeyGrabs(const KeyGrabs&) = delete;
    KeyGrabs& operator=(const KeyGrabs&) = delete;

    // Grabs the combination (modifier mask 1/2/4, virtual-key code) for `id`.
    bool add(int id, unsigned modifiers, int vk);
    // Whether the last refusal of add was for the layout switch: the state
    // the switch leaves of the combination is another program's.
    bool lastRefusedForSwitch() const { return m_refusedForSwitch; }
    // The layout switch as the user knows it ("Alt+Shift"); empty if none.
    std::string layoutSwitchName() const;
    // Releases what `id` holds; an id that holds nothing is harmless.
    void remove(int id);

    // What a key press (keycode, X modifier state) is: the id whose
    // combination it is, if any, and whether the keyboard waits for it
    // (the press came through a grab that holds the keyboard: it goes on
    // once the program lets it, to the focused window when it is not ours).
    struct Press {
        std::optional<int> id;
        bool keyboardWaits = false;
    };
    Press match(std::uint8_t keycode, std::uint16_t state) const;

    // The keyboard or modifier mapping changed: grab everything where it now is.
    void keyboardChanged();
    // Drops the table without a word to the server, whose connection is gone.
    void forget();
    // The keycodes currently grabbed for `id`, sorted.
    std::vector<std::uint8_t> grabbedKeycodes(int id) const;
    // The X modifier states (lock variants and the states the layout switch
    // leaves included) grabbed for `id`, sorted.
    std::vector<std::uint16_t> grabbedModifiers(int id) const;

private:
    struct Grab {
        std::uint8_t keycode;
        std::uint16_t modifiers; // X modifier state, lock bits included
        bool operator==(const Grab&) const = default;
        auto operator<=>(const Grab&) const = default;
    };
    struct Held {
        int users = 0;     // our hotkeys that need this grab
        bool waits = false; // grabbed with the keyboard held until we let it go on
        bool operator==(const Held&) const = default;
    };
    struct HotKey {
        int id;
        unsigned modifiers; // 1/2/4 mask as registered
        int vk;
        std::uint16_t xModifiers; // the X modifiers without lock bits
        std::vector<std::uint8_t> keycodes;
        std::vector<Grab> grabs; // what this connection holds for it
    };
    // Every grab the combination needs on these keycodes.
    std::vector<Grab> wanted(const std::vector<std::uint8_t>& keycodes,
                             std::uint16_t xModifiers) const;
    bool waits(std::uint16_t modifiers) const;
    // Takes the grabs not yet held and counts the others; all or nothing.
    // `switchRefused` tells whether only states the switch leaves failed.
    bool take(const std::vector<Grab>& grabs, std::uint16_t xModifiers,
              std::vector<Grab>& taken, bool* switchRefused = nullptr);
    void release(const std::vector<Grab>& grabs);

    xcb_connection_t* m_conn;
    std::uint32_t m_root;
    KeyboardMap m_keyboard;
    std::vector<HotKey> m_hotkeys;
    std::map<Grab, Held> m_held;
    bool m_refusedForSwitch = false;
};

} // namespace plivona
