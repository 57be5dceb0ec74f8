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
#pragma once

#include "app/platform/x11/KeyboardMap.h"

#include <cstdint>
#include <optional>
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
    // Releases what `id` holds; an id that holds nothing is harmless.
    void remove(int id);
    // The id whose combination a key press (keycode, X modifier state) is.
    std::optional<int> match(std::uint8_t keycode, std::uint16_t state) const;
    // The keyboard or modifier mapping changed: grab everything where it now is.
    void keyboardChanged();
    // Drops the table without a word to the server, whose connection is gone.
    void forget();
    // The keycodes currently grabbed for `id`, sorted.
    std::vector<std::uint8_t> grabbedKeycodes(int id) const;
    // The X modifier states (lock variants included) grabbed for `id`, sorted.
    std::vector<std::uint16_t> grabbedModifiers(int id) const;

private:
    struct Grab {
        std::uint8_t keycode;
        std::uint16_t modifiers; // X modifier state, lock bits included
        bool operator==(const Grab&) const = default;
    };
    struct HotKey {
        int id;
        unsigned modifiers; // 1/2/4 mask as registered
        int vk;
        std::uint16_t xModifiers; // the X modifiers without lock bits
        std::vector<std::uint8_t> keycodes;
        std::vector<Grab> grabs; // what this connection holds for it
    };
    bool grabAll(const std::vector<std::uint8_t>& keycodes, std::uint16_t xModifiers,
                 std::vector<Grab>& taken);
    void ungrab(const std::vector<Grab>& grabs);

    xcb_connection_t* m_conn;
    std::uint32_t m_root;
    KeyboardMap m_keyboard;
    std::vector<HotKey> m_hotkeys;
};

} // namespace plivona
