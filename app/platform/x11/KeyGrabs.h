// The hotkeys' passive key grabs on the root window.
//
// A virtual-key code names one physical key, whatever the layout: the keys
// that produce its symbol in the first layout group that has it, or, when no
// group of the keymap has it (a Russian layout alone has no Latin letters),
// the key at that symbol's place on the standard US keyboard.
//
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
    // One keycode's symbols by layout group and level.
    struct KeySymbols {
        std::uint8_t groupInfo = 0; // XKB: number of groups and out-of-range handling
        std::vector<std::vector<std::uint32_t>> groups;
    };
    struct KeyboardMap {
        std::uint8_t minKeycode = 0;
        std::uint8_t perKeycode = 0;
        std::vector<std::uint32_t> keysyms; // the core mapping
        std::vector<KeySymbols> keys;       // by keycode - minKeycode
        std::size_t groupCount = 0;
        std::map<std::string, std::uint8_t> keycodeByName; // XKB key names ("AC01")
        std::uint16_t altMask = 0;
        std::uint16_t numLockMask = 0;
        std::uint16_t scrollLockMask = 0;
    };

    void readKeyboardMap();
    bool readXkbSymbols(KeyboardMap& map) const;
    void readXkbKeyNames(KeyboardMap& map) const;
    std::uint8_t usPositionKeycode(int vk) const;
    std::vector<std::uint8_t> keycodesFor(int vk) const;
    std::vector<std::uint16_t> lockVariants() const;
    std::uint16_t lockBits() const;
    bool grabAll(const std::vector<std::uint8_t>& keycodes, std::uint16_t xModifiers,
                 std::vector<Grab>& taken);
    void ungrab(const std::vector<Grab>& grabs);

    xcb_connection_t* m_conn;
    std::uint32_t m_root;
    KeyboardMap m_map;
    std::vector<HotKey> m_hotkeys;
};

} // namespace plivona
