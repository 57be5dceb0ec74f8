#include "app/platform/x11/KeyGrabs.h"
#include "app/platform/x11/XcbReply.h"

#include "app/platform/Services.h"
#include "bindings/KeyNames.h"

#include <QtGlobal>

#include <xcb/xcb.h>
// xkb.h names a field "explicit", a C++ keyword.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#include <X11/keysym.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace plivona {

namespace {

constexpr std::uint16_t kShiftMask = XCB_MOD_MASK_SHIFT;
constexpr std::uint16_t kLockMask = XCB_MOD_MASK_LOCK;
constexpr std::uint16_t kControlMask = XCB_MOD_MASK_CONTROL;
constexpr std::uint16_t kMod1Mask = XCB_MOD_MASK_1;

// The keysyms a virtual-key code of the key table stands for; empty for any
// other code.  Enter also covers the keypad's Enter, which Windows reports
// as the same virtual key.
std::vector<std::uint32_t> KeysymsForVk(int vk)
{
    if (vk >= 'A' && vk <= 'Z')
        return {static_cast<std::uint32_t>(XK_a + (vk - 'A')),
                static_cast<std::uint32_t>(XK_A + (vk - 'A'))};
    if (vk >= 112 && vk <= 123) // F1..F12
        return {static_cast<std::uint32_t>(XK_F1 + (vk - 112))};
    switch (vk) {
    case 13:
        return {XK_Return, XK_KP_Enter};
    case 27:
        return {XK_Escape};
    case 16:
        return {XK_Shift_L};
    case 17:
        return {XK_Control_L};
    case 18:
        return {XK_Alt_L};
    default:
        return {};
    }
}

// Where a key of the key table sits on the standard US keyboard: its XKB key
// name, and its keycode under the evdev keycodes for a keymap without names.
struct UsPosition {
    const char* name;
    std::uint8_t evdev;
};

UsPosition UsPositionOf(int vk)
{
    // The letters by row, as they stand on the US keyboard.
    static constexpr struct {
        const char* letters;
        std::uint8_t firstEvdev;
    } kRows[] = {{"QWERTYUIOP", 24}, {"ASDFGHJKL", 38}, {"ZXCVBNM", 52}};
    static constexpr const char* kLetterNames[] = {
        "AD01", "AD02", "AD03", "AD04", "AD05", "AD06", "AD07", "AD08", "AD09", "AD10",
        "AC01", "AC02", "AC03", "AC04", "AC05", "AC06", "AC07", "AC08", "AC09",
        "AB01", "AB02", "AB03", "AB04", "AB05", "AB06", "AB07"};
    static constexpr const char* kFunctionNames[] = {"FK01", "FK02", "FK03", "FK04",
                                                     "FK05", "FK06", "FK07", "FK08",
                                                     "FK09", "FK10", "FK11", "FK12"};
    if (vk >= 'A' && vk <= 'Z') {
        int index = 0;
        for (const auto& row : kRows) {
            for (int i = 0; row.letters[i] != '\0'; ++i, ++index) {
                if (row.letters[i] == vk)
                    return {kLetterNames[index], static_cast<std::uint8_t>(row.firstEvdev + i)};
            }
        }
    }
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

KeyGrabs::KeyGrabs(xcb_connection_t* conn, std::uint32_t root)
    : m_conn(conn)
    , m_root(root)
{
    readKeyboardMap();
}

KeyGrabs::~KeyGrabs()
{
    if (!m_conn)
        return;
    for (const HotKey& hk : m_hotkeys)
        ungrab(hk.grabs);
    m_hotkeys.clear();
    xcb_flush(m_conn);
}

void KeyGrabs::forget()
{
    m_hotkeys.clear();
    m_conn = nullptr;
}

// --- keyboard map -----------------------------------------------------------

void KeyGrabs::readKeyboardMap()
{
    const xcb_setup_t* setup = xcb_get_setup(m_conn);
    const std::uint8_t minKeycode = setup->min_keycode;
    const std::uint8_t count = static_cast<std::uint8_t>(setup->max_keycode - minKeycode + 1);
    const auto mapCookie = xcb_get_keyboard_mapping(m_conn, minKeycode, count);
    const auto modCookie = xcb_get_modifier_mapping(m_conn);

    KeyboardMap map;
    map.minKeycode = minKeycode;
    if (Reply<xcb_get_keyboard_mapping_reply_t> reply{
            xcb_get_keyboard_mapping_reply(m_conn, mapCookie, nullptr)}) {
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply.get());
        const int n = xcb_get_keyboard_mapping_keysyms_length(reply.get());
        map.perKeycode = reply->keysyms_per_keycode;
        map.keysyms.assign(syms, syms + n);
    }

    if (Reply<xcb_get_modifier_mapping_reply_t> reply{
            xcb_get_modifier_mapping_reply(m_conn, modCookie, nullptr)}) {
        const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(reply.get());
        const int perMod = reply->keycodes_per_modifier;
        for (int mod = 0; mod < 8; ++mod) {
            for (int k = 0; k < perMod; ++k) {
                const xcb_keycode_t code = codes[mod * perMod + k];
                if (code < map.minKeycode || map.perKeycode == 0)
                    continue;
                const std::size_t row = static_cast<std::size_t>(code - map.minKeycode) * map.perKeycode;
                for (std::size_t col = 0; col < map.perKeycode && row + col < map.keysyms.size();
                     ++col) {
                    const std::uint32_t sym = map.keysyms[row + col];
                    const auto bit = static_cast<std::uint16_t>(1u << mod);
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
    if (map.altMask == 0)
        map.altMask = kMod1Mask;

    if (!readXkbSymbols(map)) {
        // Without XKB the core mapping's first two pairs of columns are the
        // two groups it can tell apart.
        map.keys.clear();
        map.groupCount = 0;
        const std::size_t rows = map.perKeycode ? map.keysyms.size() / map.perKeycode : 0;
        for (std::size_t r = 0; r < rows; ++r) {
            KeySymbols k;
            for (std::size_t g = 0; g < 2 && g * 2 < map.perKeycode; ++g) {
                std::vector<std::uint32_t> levels;
                for (std::size_t l = 0; l < 2 && g * 2 + l < map.perKeycode; ++l)
                    levels.push_back(map.keysyms[r * map.perKeycode + g * 2 + l]);
                k.groups.push_back(std::move(levels));
            }
            map.groupCount = std::max(map.groupCount, k.groups.size());
            k.groupInfo = static_cast<std::uint8_t>(k.groups.size());
            map.keys.push_back(std::move(k));
        }
    }
    readXkbKeyNames(map);
    m_map = std::move(map);
}

// The symbols of every key by layout group, as XKB keeps them.  False when
// the server has no XKB or does not answer.
bool KeyGrabs::readXkbSymbols(KeyboardMap& map) const
{
    const xcb_query_extension_reply_t* xkb = xcb_get_extension_data(m_conn, &xcb_xkb_id);
    if (!xkb || !xkb->present)
        return false;
    const xcb_setup_t* setup = xcb_get_setup(m_conn);
    const auto count = static_cast<std::uint8_t>(setup->max_keycode - setup->min_keycode + 1);
    Reply<xcb_xkb_get_map_reply_t> reply{xcb_xkb_get_map_reply(
        m_conn,
        xcb_xkb_get_map(m_conn, XCB_XKB_ID_USE_CORE_KBD, XCB_XKB_MAP_PART_KEY_SYMS, 0, 0, 0,
                        setup->min_keycode, count, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
        nullptr)};
    if (!reply || !(reply->present & XCB_XKB_MAP_PART_KEY_SYMS)
        || reply->firstKeySym < map.minKeycode)
        return false;
    xcb_xkb_get_map_map_t parts{};
    xcb_xkb_get_map_map_unpack(xcb_xkb_get_map_map(reply.get()), reply->nTypes, reply->nKeySyms,
                               reply->nKeyActions, reply->totalActions, reply->totalKeyBehaviors,
                               reply->virtualMods, reply->totalKeyExplicit,
                               reply->totalModMapKeys, reply->totalVModMapKeys, reply->present,
                               &parts);
    std::vector<KeySymbols> keys(static_cast<std::size_t>(reply->firstKeySym - map.minKeycode));
    std::size_t groupCount = 0;
    auto it = xcb_xkb_get_map_map_syms_rtrn_iterator(reply.get(), &parts);
    for (; it.rem > 0; xcb_xkb_key_sym_map_next(&it)) {
        const xcb_xkb_key_sym_map_t* key = it.data;
        const xcb_keysym_t* syms = xcb_xkb_key_sym_map_syms(key);
        const int symCount = xcb_xkb_key_sym_map_syms_length(key);
        KeySymbols k;
        k.groupInfo = key->groupInfo;
        const std::size_t groups = key->groupInfo & 0x0F;
        for (std::size_t g = 0; g < groups; ++g) {
            std::vector<std::uint32_t> levels;
            for (std::size_t l = 0; l < key->width; ++l) {
                const std::size_t at = g * key->width + l;
                if (at < static_cast<std::size_t>(symCount))
                    levels.push_back(syms[at]);
            }
            k.groups.push_back(std::move(levels));
        }
        groupCount = std::max(groupCount, groups);
        keys.push_back(std::move(k));
    }
    map.keys = std::move(keys);
    map.groupCount = groupCount;
    return true;
}

// The keycodes of the XKB key names ("AD01" ...), which tell where a key
// sits on the keyboard whatever keycodes the server uses.
void KeyGrabs::readXkbKeyNames(KeyboardMap& map) const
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
        const unsigned code = reply->firstKey + i;
        if (code == 0 || code > 255)
            continue;
        const char* raw = list.keyNames[i].name;
        std::string name(raw, strnlen(raw, 4));
        if (!name.empty())
            map.keycodeByName.emplace(std::move(name), static_cast<std::uint8_t>(code));
    }
}

std::uint8_t KeyGrabs::usPositionKeycode(int vk) const
{
    const UsPosition pos = UsPositionOf(vk);
    if (!pos.name)
        return 0;
    if (!m_map.keycodeByName.empty()) {
        const auto it = m_map.keycodeByName.find(pos.name);
        return it == m_map.keycodeByName.end() ? 0 : it->second;
    }
    return pos.evdev;
}

// The keycodes of the key `vk` names: those that produce its symbol in the
// first layout group that has it.  A key with fewer groups than the keymap
// takes the place of the missing ones as XKB does (wrapped, clamped or
// redirected).  When no group has the symbol, the key at its place on the US
// keyboard, if that key produces anything at all.
std::vector<std::uint8_t> KeyGrabs::keycodesFor(int vk) const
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
    for (std::size_t group = 0; group < m_map.groupCount && codes.empty(); ++group) {
        for (std::size_t i = 0; i < m_map.keys.size(); ++i) {
            const unsigned code = m_map.minKeycode + i;
            const KeySymbols& key = m_map.keys[i];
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
    if (code < m_map.minKeycode || code == 0)
        return codes;
    const std::size_t i = code - m_map.minKeycode;
    if (i < m_map.keys.size()) {
        for (const auto& levels : m_map.keys[i].groups) {
            if (std::any_of(levels.begin(), levels.end(),
                            [](std::uint32_t sym) { return sym != XCB_NO_SYMBOL; })) {
                codes.push_back(code);
                break;
            }
        }
    }
    return codes;
}

std::uint16_t KeyGrabs::lockBits() const
{
    return kLockMask | m_map.numLockMask | m_map.scrollLockMask;
}

std::vector<std::uint16_t> KeyGrabs::lockVariants() const
{
    std::vector<std::uint16_t> variants;
    for (unsigned i = 0; i < 8; ++i) {
        std::uint16_t m = 0;
        if (i & 1)
            m |= kLockMask;
        if (i & 2)
            m |= m_map.numLockMask;
        if (i & 4)
            m |= m_map.scrollLockMask;
        if (std::find(variants.begin(), variants.end(), m) == variants.end())
            variants.push_back(m);
    }
    return variants;
}

bool KeyGrabs::grabAll(const std::vector<std::uint8_t>& keycodes, std::uint16_t xModifiers,
                          std::vector<Grab>& taken)
{
    const std::vector<std::uint16_t> variants = lockVariants();
    std::vector<std::pair<Grab, xcb_void_cookie_t>> sent;
    sent.reserve(keycodes.size() * variants.size());
    for (std::uint8_t code : keycodes) {
        for (std::uint16_t lock : variants) {
            if (lock & xModifiers)
                continue; // a lock bit that is also one of the combination's modifiers
            const Grab g{code, static_cast<std::uint16_t>(xModifiers | lock)};
            sent.emplace_back(g, xcb_grab_key_checked(m_conn, 0, m_root, g.modifiers, g.keycode,
                                                      XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        }
    }
    // The checks share one round trip: the first waits for the server, the
    // others find their answers already read.
    bool ok = true;
    std::vector<Grab> mine;
    for (const auto& [grab, cookie] : sent) {
        if (xcb_generic_error_t* error = xcb_request_check(m_conn, cookie)) {
            ok = false; // BadAccess: another client holds this variant
            std::free(error);
        } else {
            mine.push_back(grab);
        }
    }
    if (!ok) {
        ungrab(mine);
        xcb_flush(m_conn);
        return false;
    }
    taken.insert(taken.end(), mine.begin(), mine.end());
    return true;
}

void KeyGrabs::ungrab(const std::vector<Grab>& grabs)
{
    for (const Grab& g : grabs)
        xcb_ungrab_key(m_conn, g.keycode, m_root, g.modifiers);
}

bool KeyGrabs::add(int id, unsigned modifiers, int vk)
{
    // No combination at all: nothing to grab, nothing kept.
    if (IsNoCombination(modifiers, vk))
        return std::none_of(m_hotkeys.begin(), m_hotkeys.end(),
                            [id](const HotKey& hk) { return hk.id == id; });
    if (modifiers > 7 || !IsKeyCode(vk) || KeysymsForVk(vk).empty())
        return false;
    std::uint16_t xModifiers = 0;
    if (modifiers & kModAlt)
        xModifiers |= m_map.altMask;
    if (modifiers & kModControl)
        xModifiers |= kControlMask;
    if (modifiers & kModShift)
        xModifiers |= kShiftMask;

    const std::vector<std::uint8_t> keycodes = keycodesFor(vk);
    if (keycodes.empty())
        return false;
    // X lets one client grab the same combination twice: our own table
    // refuses an id that already holds a combination, and a combination
    // (or a keycode of it) that another id of ours already holds.
    for (const HotKey& hk : m_hotkeys) {
        if (hk.id == id || (hk.modifiers == modifiers && hk.vk == vk))
            return false;
        if (hk.xModifiers == xModifiers) {
            for (std::uint8_t code : keycodes) {
                if (std::find(hk.keycodes.begin(), hk.keycodes.end(), code) != hk.keycodes.end())
                    return false;
            }
        }
    }

    std::vector<Grab> taken;
    if (!grabAll(keycodes, xModifiers, taken))
        return false;
    m_hotkeys.push_back(HotKey{id, modifiers, vk, xModifiers, keycodes, std::move(taken)});
    return true;
}

void KeyGrabs::remove(int id)
{
    bool any = false;
    for (auto it = m_hotkeys.begin(); it != m_hotkeys.end();) {
        if (it->id == id) {
            ungrab(it->grabs);
            it = m_hotkeys.erase(it);
            any = true;
        } else {
            ++it;
        }
    }
    if (any)
        xcb_flush(m_conn);
}

std::vector<std::uint8_t> KeyGrabs::grabbedKeycodes(int id) const
{
    std::vector<std::uint8_t> codes;
    for (const HotKey& hk : m_hotkeys) {
        if (hk.id != id)
            continue;
        for (const Grab& g : hk.grabs) {
            if (std::find(codes.begin(), codes.end(), g.keycode) == codes.end())
                codes.push_back(g.keycode);
        }
    }
    std::sort(codes.begin(), codes.end());
    return codes;
}

std::vector<std::uint16_t> KeyGrabs::grabbedModifiers(int id) const
{
    std::vector<std::uint16_t> states;
    for (const HotKey& hk : m_hotkeys) {
        if (hk.id != id)
            continue;
        for (const Grab& g : hk.grabs) {
            if (std::find(states.begin(), states.end(), g.modifiers) == states.end())
                states.push_back(g.modifiers);
        }
    }
    std::sort(states.begin(), states.end());
    return states;
}

// The keyboard mapping or the modifier mapping changed (xmodmap, setxkbmap,
// a new keyboard): keys may sit on other keycodes now, and the lock
// modifiers may have moved.  Grab everything anew where it now is.
void KeyGrabs::keyboardChanged()
{
    readKeyboardMap();
    const std::vector<std::uint16_t> variants = lockVariants();
    bool changed = false;
    for (const HotKey& hk : m_hotkeys) {
        std::vector<Grab> wanted;
        for (std::uint8_t code : keycodesFor(hk.vk)) {
            for (std::uint16_t lock : variants) {
                if (!(lock & hk.xModifiers))
                    wanted.push_back(Grab{code, static_cast<std::uint16_t>(hk.xModifiers | lock)});
            }
        }
        if (wanted != hk.grabs) {
            changed = true;
            break;
        }
    }
    if (!changed)
        return;

    for (HotKey& hk : m_hotkeys) {
        ungrab(hk.grabs);
        hk.grabs.clear();
    }
    for (HotKey& hk : m_hotkeys) {
        hk.keycodes = keycodesFor(hk.vk);
        // Each keycode on its own, so that one taken by another program does
        // not cost the combination its other keys.
        for (std::uint8_t code : hk.keycodes) {
            if (!grabAll({code}, hk.xModifiers, hk.grabs))
                qWarning("Plivona: hotkey %d: keycode %u is held by another program", hk.id, code);
        }
    }
    xcb_flush(m_conn);
}

std::optional<int> KeyGrabs::match(std::uint8_t keycode, std::uint16_t state) const
{
    const std::uint16_t pressed = state & 0xFF & ~lockBits();
    for (const HotKey& hk : m_hotkeys) {
        if (hk.xModifiers != pressed)
            continue;
        if (std::any_of(hk.grabs.begin(), hk.grabs.end(),
                        [&](const Grab& g) { return g.keycode == keycode; }))
            return hk.id;
    }
    return std::nullopt;
}

} // namespace plivona
