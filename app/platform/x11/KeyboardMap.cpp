/*
 * Takes a snapshot of the X server's keyboard mapping and answers lookups from it. read() fills a
 * local Symbols value in a fixed order: core keysyms first, because the modifier masks are found
 * by looking keycodes up in them, then the XKB symbols or a fallback built from the core table,
 * then key names, and last the layout switch, which needs the keys, key types, modifier keys and
 * Alt mask in place. Only then does it replace m_symbols, which the const queries read without
 * asking the server again. keycodesFor() searches by symbol and turns to the US-position tables
 * only when that finds nothing.
 */
#include "app/platform/x11/KeyboardMap.h"
#include "app/platform/x11/XcbReply.h"

#include <xcb/xcb.h>
// xkb.h names a field "explicit", a C++ keyword.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#include <X11/keysym.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace plivona {

namespace {

constexpr std::uint16_t kLockMask = XCB_MOD_MASK_LOCK;
constexpr std::uint16_t kMod1Mask = XCB_MOD_MASK_1;

// The keysyms a virtual-key code of the key table stands for; empty for any
// other code.  Enter also covers the keypad's Enter, which Windows reports
// as the same virtual key.
std::vector<std::uint32_t> KeysymsForVk(int vk)
{
    // Both cases are listed because keycodesFor() accepts a key that has either one: 'C' (67)
    // gives XK_c and XK_C.
    if (vk >= 'A' && vk <= 'Z')
        return {static_cast<std::uint32_t>(XK_a + (vk - 'A')),
                static_cast<std::uint32_t>(XK_A + (vk - 'A'))};
    // The function keysyms are consecutive, so 116 gives XK_F1 + 4, which is XK_F5.
    if (vk >= 112 && vk <= 123) // F1..F12
        return {static_cast<std::uint32_t>(XK_F1 + (vk - 112))};
    switch (vk) {
    case 13:
        return {XK_Return, XK_KP_Enter};
    case 27:
        return {XK_Escape};
    // Shift, Control and Alt list the left-hand symbol alone, so a key that produces just the
    // right-hand one is not matched.
    case 16:
        return {XK_Shift_L};
    case 17:
        return {XK_Control_L};
    case 18:
        return {XK_Alt_L};
    // The empty result doubles as "not in the key table": knows() tests for it and keycodesFor()
    // stops on it.
    default:
        return {};
    }
}

// Where a key of the key table sits on the standard US keyboard: its XKB key
// name, and its keycode under the evdev keycodes for a keymap without names.
struct UsPosition {
    // Null when the code has no place in the table; usPositionKeycode() tests this before it uses
    // either field.
    const char* name;
    std::uint8_t evdev;
};

UsPosition UsPositionOf(int vk)
{
    // The letters by row, as they stand on the US keyboard.
    static constexpr struct {
        const char* letters;
        // Keycodes run without gaps along a letter row, so the first one plus the letter's offset
        // gives the rest.
        std::uint8_t firstEvdev;
    } kRows[] = {{"QWERTYUIOP", 24}, {"ASDFGHJKL", 38}, {"ZXCVBNM", 52}};
    // Must stay in the order of the kRows letters read end to end (10 + 9 + 7 = 26), since one
    // running index is used for both.
    static constexpr const char* kLetterNames[] = {
        "AD01", "AD02", "AD03", "AD04", "AD05", "AD06", "AD07", "AD08", "AD09", "AD10",
        "AC01", "AC02", "AC03", "AC04", "AC05", "AC06", "AC07", "AC08", "AC09",
        "AB01", "AB02", "AB03", "AB04", "AB05", "AB06", "AB07"};
    static constexpr const char* kFunctionNames[] = {"FK01", "FK02", "FK03", "FK04",
                                                     "FK05", "FK06", "FK07", "FK08",
                                                     "FK09", "FK10", "FK11", "FK12"};
    if (vk >= 'A' && vk <= 'Z') {
        int index = 0;
        // `index` runs on across the rows while `i` restarts in each. For 'S', the second letter
        // of the second row, index is 11 and i is 1, giving "AC02" and 38 + 1 = 39.
        for (const auto& row : kRows) {
            for (int i = 0; row.letters[i] != '\0'; ++i, ++index) {
                if (row.letters[i] == vk)
                    return {kLetterNames[index], static_cast<std::uint8_t>(row.firstEvdev + i)};
            }
        }
    }
    // The evdev keycodes of F1 to F10 are consecutive but F11 does not follow F10, hence two
    // ranges: F10 (121) gives 76, F11 (122) gives 95.
    if (vk >= 112 && vk <= 121) // F1..F10
        return {kFunctionNames[vk - 112], static_cast<std::uint8_t>(67 + (vk - 112))};
    if (vk == 122 || vk == 123) // F11, F12
        return {kFunctionNames[vk - 112], static_cast<std::uint8_t>(95 + (vk - 122))};
    switch (vk) {
    case 13:
        return {"RTRN", 36};
    case 27:
        return {"ESC", 9};
    case 16:
        return {"LFSH", 50};
    case 17:
        return {"LCTL", 37};
    case 18:
        return {"LALT", 64};
    default:
        return {nullptr, 0};
    }
}

} // namespace

// The connection pointer is kept, not owned, and later calls of read() use it again, so it has to
// stay valid as long as they can happen.
KeyboardMap::KeyboardMap(xcb_connection_t* conn)
    : m_conn(conn)
{
    read();
}

bool KeyboardMap::knows(int vk)
{
    return !KeysymsForVk(vk).empty();
}

void KeyboardMap::read()
{
    // The setup data belongs to the connection and is not freed here, unlike the replies below.
    const xcb_setup_t* setup = xcb_get_setup(m_conn);
    const std::uint8_t minKeycode = setup->min_keycode;
    // Both ends are included: 8 to 255 makes 248 keycodes. X keycodes start at 8 or above, so the
    // count fits in eight bits.
    const std::uint8_t count = static_cast<std::uint8_t>(setup->max_keycode - minKeycode + 1);
    // Both requests go out before either reply is awaited, which costs one round trip instead of
    // two.
    const auto mapCookie = xcb_get_keyboard_mapping(m_conn, minKeycode, count);
    const auto modCookie = xcb_get_modifier_mapping(m_conn);

    Symbols map;
    map.minKeycode = minKeycode;
    // Without a reply perKeycode stays 0 and keysyms stays empty; the code below checks for both
    // before it divides or indexes.
    if (Reply<xcb_get_keyboard_mapping_reply_t> reply{
            xcb_get_keyboard_mapping_reply(m_conn, mapCookie, nullptr)}) {
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply.get());
        const int n = xcb_get_keyboard_mapping_keysyms_length(reply.get());
        // The core table is flat, one row of perKeycode symbols for each keycode, starting at
        // minKeycode.
        map.perKeycode = reply->keysyms_per_keycode;
        map.keysyms.assign(syms, syms + n);
    }

    if (Reply<xcb_get_modifier_mapping_reply_t> reply{
            xcb_get_modifier_mapping_reply(m_conn, modCookie, nullptr)}) {
        const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(reply.get());
        const int perMod = reply->keycodes_per_modifier;
        // The reply holds eight equal runs of perMod keycodes, in the order Shift, Lock, Control,
        // Mod1 to Mod5. With perMod 4, Mod1 (mod 3) occupies codes[12] to codes[15].
        for (int mod = 0; mod < 8; ++mod) {
            for (int k = 0; k < perMod; ++k) {
                const xcb_keycode_t code = codes[mod * perMod + k];
                // Zero marks an unused slot in a modifier's run, not a key.
                if (code != 0)
                    map.modifierKeys[static_cast<std::size_t>(mod)].push_back(code);
                if (code < map.minKeycode || map.perKeycode == 0)
                    continue;
                // With minKeycode 8 and 7 symbols per keycode, keycode 64 starts at (64 - 8) * 7 =
                // 392.
                const std::size_t row = static_cast<std::size_t>(code - map.minKeycode) * map.perKeycode;
                for (std::size_t col = 0; col < map.perKeycode && row + col < map.keysyms.size();
                     ++col) {
                    const std::uint32_t sym = map.keysyms[row + col];
                    const auto bit = static_cast<std::uint16_t>(1u << mod);
                    // Masks are ORed, so a symbol found under two modifiers contributes both bits,
                    // and a lock without a key keeps mask 0. Alt counts only from Mod1 upwards
                    // (mod >= 3): an Alt symbol on a key bound to Shift, Lock or Control must not
                    // make that bit pass for Alt.
                    if (sym == XK_Num_Lock)
                        map.numLockMask |= bit;
                    else if (sym == XK_Scroll_Lock)
                        map.scrollLockMask |= bit;
                    else if ((sym == XK_Alt_L || sym == XK_Alt_R) && mod >= 3)
                        map.altMask |= bit;
                }
            }
        }
    }
    // Also covers a failed modifier reply, so altMask is never 0 once read() is done.
    if (map.altMask == 0)
        map.altMask = kMod1Mask;

    if (!readXkbSymbols(map)) {
        // Without XKB the core mapping's first two pairs of columns are the
        // two groups it can tell apart.
        map.keys.clear();
        map.groupCount = 0;
        // A zero perKeycode means the core table is missing too; it gives no rows instead of a
        // division by zero.
        const std::size_t rows = map.perKeycode ? map.keysyms.size() / map.perKeycode : 0;
        for (std::size_t r = 0; r < rows; ++r) {
            KeySymbols k;
            // Columns 0 and 1 become the first group, 2 and 3 the second. The bounds allow for
            // narrow tables: with 3 columns the second group has one level, with 1 column there is
            // a single group of one level.
            for (std::size_t g = 0; g < 2 && g * 2 < map.perKeycode; ++g) {
                std::vector<std::uint32_t> levels;
                for (std::size_t l = 0; l < 2 && g * 2 + l < map.perKeycode; ++l)
                    levels.push_back(map.keysyms[r * map.perKeycode + g * 2 + l]);
                k.groups.push_back(std::move(levels));
            }
            map.groupCount = std::max(map.groupCount, k.groups.size());
            // Only the count is set. The upper bits stay 0, which keycodesFor() reads as wrapping.
            // No key types exist on this path, so findLayoutSwitch() finds nothing.
            k.groupInfo = static_cast<std::uint8_t>(k.groups.size());
            map.keys.push_back(std::move(k));
        }
    }
    // Key names come from a request of their own, so they can be had even when the symbols had to
    // come from the core table.
    readXkbKeyNames(map);
    map.layoutSwitch = findLayoutSwitch(map);
    m_symbols = std::move(map);
}

// The symbols of every key by layout group, as XKB keeps them.  False when
// the server has no XKB or does not answer.
bool KeyboardMap::readXkbSymbols(Symbols& map) const
{
    const xcb_query_extension_reply_t* xkb = xcb_get_extension_data(m_conn, &xcb_xkb_id);
    if (!xkb || !xkb->present)
        return false;
    const xcb_setup_t* setup = xcb_get_setup(m_conn);
    const auto count = static_cast<std::uint8_t>(setup->max_keycode - setup->min_keycode + 1);
    // Key types and symbols are requested in full; the zero ranges leave out the other parts of
    // the map.
    Reply<xcb_xkb_get_map_reply_t> reply{xcb_xkb_get_map_reply(
        m_conn,
        xcb_xkb_get_map(m_conn, XCB_XKB_ID_USE_CORE_KBD,
                        XCB_XKB_MAP_PART_KEY_TYPES | XCB_XKB_MAP_PART_KEY_SYMS, 0, 0, 0,
                        setup->min_keycode, count, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
        nullptr)};
    // A first keycode below minKeycode would make the padding size computed further down negative,
    // and huge once converted to size_t. `map` is still untouched here, so the caller can fall
    // back.
    if (!reply || !(reply->present & XCB_XKB_MAP_PART_KEY_SYMS)
        || reply->firstKeySym < map.minKeycode)
        return false;
    xcb_xkb_get_map_map_t parts{};
    // The layout of the variable part depends on these counts. The pointers put in `parts` lead
    // into the reply, which must therefore outlive them.
    xcb_xkb_get_map_map_unpack(xcb_xkb_get_map_map(reply.get()), reply->nTypes, reply->nKeySyms,
                               reply->nKeyActions, reply->totalActions, reply->totalKeyBehaviors,
                               reply->virtualMods, reply->totalKeyExplicit,
                               reply->totalModMapKeys, reply->totalVModMapKeys, reply->present,
                               &parts);
    std::vector<KeyType> types;
    if (reply->present & XCB_XKB_MAP_PART_KEY_TYPES) {
        auto type = xcb_xkb_get_map_map_types_rtrn_iterator(reply.get(), &parts);
        for (; type.rem > 0; xcb_xkb_key_type_next(&type)) {
            KeyType t;
            const xcb_xkb_kt_map_entry_t* entries = xcb_xkb_key_type_map(type.data);
            // Inactive entries choose no level and are dropped. An entry such as (Shift, 1) says
            // that Shift selects the second level, levels being counted from 0.
            for (int e = 0; e < xcb_xkb_key_type_map_length(type.data); ++e) {
                if (entries[e].active)
                    t.levels.emplace_back(entries[e].mods_mask, entries[e].level);
            }
            types.push_back(std::move(t));
        }
    }
    map.types = std::move(types);
    // Empty entries stand in for keycodes before the first one reported, so that an index is
    // always keycode - minKeycode. With minKeycode 8 and firstKeySym 10, two are added.
    std::vector<KeySymbols> keys(static_cast<std::size_t>(reply->firstKeySym - map.minKeycode));
    std::size_t groupCount = 0;
    auto it = xcb_xkb_get_map_map_syms_rtrn_iterator(reply.get(), &parts);
    for (; it.rem > 0; xcb_xkb_key_sym_map_next(&it)) {
        const xcb_xkb_key_sym_map_t* key = it.data;
        const xcb_keysym_t* syms = xcb_xkb_key_sym_map_syms(key);
        const int symCount = xcb_xkb_key_sym_map_syms_length(key);
        KeySymbols k;
        k.groupInfo = key->groupInfo;
        std::copy(std::begin(key->kt_index), std::end(key->kt_index), k.types.begin());
        // The low four bits hold the number of groups; the upper ones, kept in groupInfo, say what
        // to do with a group beyond it.
        const std::size_t groups = key->groupInfo & 0x0F;
        for (std::size_t g = 0; g < groups; ++g) {
            std::vector<std::uint32_t> levels;
            for (std::size_t l = 0; l < key->width; ++l) {
                // Symbols lie group after group, each `width` wide: with width 2, the second level
                // of the second group is at 1 * 2 + 1 = 3.
                const std::size_t at = g * key->width + l;
                if (at < static_cast<std::size_t>(symCount))
                    levels.push_back(syms[at]);
            }
            k.groups.push_back(std::move(levels));
        }
        // Keys may differ in their number of groups; the keymap's count is the largest, and
        // keycodesFor() maps it back for shorter keys.
        groupCount = std::max(groupCount, groups);
        keys.push_back(std::move(k));
    }
    map.keys = std::move(keys);
    map.groupCount = groupCount;
    return true;
}

// The keycodes of the XKB key names ("AD01" ...), which tell where a key
// sits on the keyboard whatever keycodes the server uses.
void KeyboardMap::readXkbKeyNames(Symbols& map) const
{
    const xcb_query_extension_reply_t* xkb = xcb_get_extension_data(m_conn, &xcb_xkb_id);
    if (!xkb || !xkb->present)
        return;
    Reply<xcb_xkb_get_names_reply_t> reply{xcb_xkb_get_names_reply(
        m_conn, xcb_xkb_get_names(m_conn, XCB_XKB_ID_USE_CORE_KBD, XCB_XKB_NAME_DETAIL_KEY_NAMES),
        nullptr)};
    if (!reply || !(reply->which & XCB_XKB_NAME_DETAIL_KEY_NAMES))
        return;
    xcb_xkb_get_names_value_list_t list{};
    xcb_xkb_get_names_value_list_unpack(xcb_xkb_get_names_value_list(reply.get()), reply->nTypes,
                                        reply->indicators, reply->virtualMods, reply->groupNames,
                                        reply->nKeys, reply->nKeyAliases, reply->nRadioGroups,
                                        reply->which, &list);
    if (!list.keyNames)
        return;
    for (unsigned i = 0; i < reply->nKeys; ++i) {
        // Wider than a keycode on purpose: 255 + 1 gives 256, which is skipped, where eight bits
        // would wrap to 0.
        const unsigned code = reply->firstKey + i;
        if (code == 0 || code > 255)
            continue;
        const char* raw = list.keyNames[i].name;
        // A name fills up to four bytes and has no terminator when it fills them all ("AC01");
        // shorter ones such as "ESC" are padded with zeros.
        std::string name(raw, strnlen(raw, 4));
        // emplace() keeps the first entry, so if a name occurs twice the lower keycode wins.
        if (!name.empty())
            map.keycodeByName.emplace(std::move(name), static_cast<std::uint8_t>(code));
    }
}

// A modifier key with a layout-switching symbol on a level above its first
// sets no modifier when that level is chosen: the key type tells which
// modifiers choose it.
LayoutSwitch KeyboardMap::findLayoutSwitch(const Symbols& map)
{
    auto switchesGroup = [](std::uint32_t sym) {
        return sym >= XK_ISO_Next_Group && sym <= XK_ISO_Last_Group_Lock;
    };
    const std::uint16_t candidates = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | map.altMask;
    std::vector<SwitchingKey> found;
    for (std::size_t mod = 0; mod < map.modifierKeys.size(); ++mod) {
        const auto bit = static_cast<std::uint16_t>(1u << mod);
        if (!(candidates & bit))
            continue;
        for (std::uint8_t code : map.modifierKeys[mod]) {
            // The lower bound is tested first, since the subtraction after it is only meaningful
            // for codes from minKeycode up.
            if (code < map.minKeycode || static_cast<std::size_t>(code - map.minKeycode) >= map.keys.size())
                continue;
            const KeySymbols& key = map.keys[code - map.minKeycode];
            for (std::size_t g = 0; g < key.groups.size() && g < key.types.size(); ++g) {
                // Skips a key whose type was not delivered, including every key when the type list
                // is empty.
                if (key.types[g] >= map.types.size())
                    continue;
                const KeyType& type = map.types[key.types[g]];
                // Level 0 is what the key gives with no modifier selecting another level, so it
                // says nothing about a switch on two modifiers.
                for (std::size_t level = 1; level < key.groups[g].size(); ++level) {
                    if (!switchesGroup(key.groups[g][level]))
                        continue;
                    // Several modifier states can choose one level, and each becomes a rule. A
                    // Shift key (0x01) with XK_ISO_Next_Group on level 1, chosen by Mod1 (0x08),
                    // gives {0x01, 0x08}. Duplicates are left for the LayoutSwitch constructor to
                    // remove.
                    for (const auto& [mods, typeLevel] : type.levels) {
                        if (typeLevel == level && mods != 0)
                            found.push_back(SwitchingKey{bit, mods});
                    }
                }
            }
        }
    }
    return LayoutSwitch(std::move(found));
}

std::vector<std::uint8_t> KeyboardMap::modifierKeycodes(std::uint16_t mask) const
{
    std::vector<std::uint8_t> codes;
    // Mask 0x05 collects the keys of Shift (bit 0) and Control (bit 2). A keycode bound to two of
    // the requested modifiers appears twice.
    for (std::size_t mod = 0; mod < m_symbols.modifierKeys.size(); ++mod) {
        if (mask & (1u << mod))
            codes.insert(codes.end(), m_symbols.modifierKeys[mod].begin(),
                         m_symbols.modifierKeys[mod].end());
    }
    return codes;
}

std::uint8_t KeyboardMap::usPositionKeycode(int vk) const
{
    const UsPosition pos = UsPositionOf(vk);
    if (!pos.name)
        return 0;
    // Once the server has given names, the evdev number is not used even for a name it lacks: its
    // keycodes may be numbered differently, so 0 (no key) is returned instead.
    if (!m_symbols.keycodeByName.empty()) {
        const auto it = m_symbols.keycodeByName.find(pos.name);
        return it == m_symbols.keycodeByName.end() ? 0 : it->second;
    }
    return pos.evdev;
}

// The keycodes of the key `vk` names: those that produce its symbol in the
// first layout group that has it.  A key with fewer groups than the keymap
// takes the place of the missing ones as XKB does (wrapped, clamped or
// redirected).  When no group has the symbol, the key at its place on the US
// keyboard, if that key produces anything at all.
std::vector<std::uint8_t> KeyboardMap::keycodesFor(int vk) const
{
    const std::vector<std::uint32_t> wanted = KeysymsForVk(vk);
    std::vector<std::uint8_t> codes;
    if (wanted.empty())
        return codes;
    auto isWanted = [&](std::uint32_t sym) {
        return sym != XCB_NO_SYMBOL
               && std::find(wanted.begin(), wanted.end(), sym) != wanted.end();
    };
    auto effectiveGroup = [](const KeySymbols& key, std::size_t group) -> std::size_t {
        const std::size_t n = key.groups.size();
        if (group < n)
            return group;
        // Needs at least one group, which the loop below ensures. For a key with two groups asked
        // for the third (index 2), clamping gives 1, wrapping gives 0, and redirection gives the
        // group in bits 4 and 5, or 0 if the key lacks that one.
        switch (key.groupInfo & 0xC0) {
        case 0x40: // clamp into range
            return n - 1;
        case 0x80: { // redirect
            const std::size_t target = (key.groupInfo >> 4) & 0x03;
            return target < n ? target : 0;
        }
        default: // wrap
            return group % n;
        }
    };
    // Stops after the first group with a match but collects all matching keys in it, such as
    // Return and the keypad's Enter. With a Russian group before a US one, 'C' is found in the
    // second.
    for (std::size_t group = 0; group < m_symbols.groupCount && codes.empty(); ++group) {
        for (std::size_t i = 0; i < m_symbols.keys.size(); ++i) {
            const unsigned code = m_symbols.minKeycode + i;
            const KeySymbols& key = m_symbols.keys[i];
            if (code == 0 || code > 255 || key.groups.empty()) // 0 would be AnyKey
                continue;
            const std::vector<std::uint32_t>& levels = key.groups[effectiveGroup(key, group)];
            if (std::any_of(levels.begin(), levels.end(), isWanted))
                codes.push_back(static_cast<std::uint8_t>(code));
        }
    }
    if (!codes.empty())
        return codes;

    const std::uint8_t code = usPositionKeycode(vk);
    // Keeps the unsigned subtraction below from wrapping, and turns away the 0 that stands for no
    // key.
    if (code < m_symbols.minKeycode || code == 0)
        return codes;
    const std::size_t i = code - m_symbols.minKeycode;
    if (i < m_symbols.keys.size()) {
        for (const auto& levels : m_symbols.keys[i].groups) {
            // One real symbol on any level of any group is enough; leaving the loop there keeps
            // the keycode from being added twice.
            if (std::any_of(levels.begin(), levels.end(),
                            [](std::uint32_t sym) { return sym != XCB_NO_SYMBOL; })) {
                codes.push_back(code);
                break;
            }
        }
    }
    return codes;
}

std::uint16_t KeyboardMap::lockBits() const
{
    // A lock without a modifier has mask 0 and adds nothing here.
    return kLockMask | m_symbols.numLockMask | m_symbols.scrollLockMask;
}

std::vector<std::uint16_t> KeyboardMap::lockVariants() const
{
    std::vector<std::uint16_t> variants;
    // The three bits of `i` pick the locks: 3 means CapsLock with NumLock, and 0 puts the state
    // without locks first.
    for (unsigned i = 0; i < 8; ++i) {
        std::uint16_t m = 0;
        if (i & 1)
            m |= kLockMask;
        if (i & 2)
            m |= m_symbols.numLockMask;
        if (i & 4)
            m |= m_symbols.scrollLockMask;
        // A lock with mask 0 makes states repeat: without ScrollLock, 4 to 7 equal 0 to 3, and
        // four variants remain instead of eight.
        if (std::find(variants.begin(), variants.end(), m) == variants.end())
            variants.push_back(m);
    }
    return variants;
}

} // namespace plivona
