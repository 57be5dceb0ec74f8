// The keyboard as the X server maps it: which keycodes a virtual-key code of
// the key table names, and where the Alt and lock modifiers sit.
//
// A virtual-key code names one physical key, whatever the layout: the keys
// that produce its symbol in the first layout group that has it, or, when no
// group of the keymap has it (a Russian layout alone has no Latin letters),
// the key at that symbol's place on the standard US keyboard.  The symbols
// come from XKB where the server has it, else from the core mapping; the
// modifiers from the server's modifier mapping.  A layout switch on two
// modifiers (LayoutSwitch.h) is read from XKB's key types.
#pragma once

#include "app/platform/x11/LayoutSwitch.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct xcb_connection_t;

namespace plivona {

class KeyboardMap {
public:
    // Reads the server's map.
    explicit KeyboardMap(xcb_connection_t* conn);

    // Reads it again (the mapping changed).
    void read();
    // Whether `vk` is a key this map can look for at all.
    static bool knows(int vk);
    // The keycodes of the key `vk` names; empty when the keyboard has none.
    std::vector<std::uint8_t> keycodesFor(int vk) const;
    // The X modifier bit of Alt.
    std::uint16_t altMask() const { return m_symbols.altMask; }
    // CapsLock, NumLock and ScrollLock together.
    std::uint16_t lockBits() const;
    // Every combination of the lock modifiers, none included, each once.
    std::vector<std::uint16_t> lockVariants() const;
    // The modifier keys that switch the layout instead, and when.
    const LayoutSwitch& layoutSwitch() const { return m_symbols.layoutSwitch; }
    // The keycodes of the modifiers in `mask`, as the modifier mapping has them.
    std::vector<std::uint8_t> modifierKeycodes(std::uint16_t mask) const;

private:
    // One keycode's symbols by layout group and level.
    struct KeySymbols {
        std::uint8_t groupInfo = 0; // XKB: number of groups and out-of-range handling
        std::vector<std::vector<std::uint32_t>> groups;
        std::array<std::uint8_t, 4> types{}; // XKB: the key type of each group
    };
    // An XKB key type: the modifier states that choose each level.
    struct KeyType {
        std::vector<std::pair<std::uint16_t, std::uint8_t>> levels; // (modifiers, level)
    };
    struct Symbols {
        std::uint8_t minKeycode = 0;
        std::uint8_t perKeycode = 0;
        std::vector<std::uint32_t> keysyms; // the core mapping
        std::vector<KeySymbols> keys;       // by keycode - minKeycode
        std::size_t groupCount = 0;
        std::map<std::string, std::uint8_t> keycodeByName; // XKB key names ("AC01")
        std::uint16_t altMask = 0;
        std::uint16_t numLockMask = 0;
        std::uint16_t scrollLockMask = 0;
        std::array<std::vector<std::uint8_t>, 8> modifierKeys; // keycodes by modifier
        std::vector<KeyType> types;                            // XKB's key types
        LayoutSwitch layoutSwitch;
    };

    bool readXkbSymbols(Symbols& map) const;
    void readXkbKeyNames(Symbols& map) const;
    static LayoutSwitch findLayoutSwitch(const Symbols& map);
    std::uint8_t usPositionKeycode(int vk) const;

    xcb_connection_t* m_conn;
    Symbols m_symbols;
};

} // namespace plivona
