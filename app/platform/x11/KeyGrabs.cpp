#include "app/platform/x11/KeyGrabs.h"

#include "app/platform/Services.h"

#include <QtGlobal>

#include <xcb/xcb.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdlib>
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

template <typename T>
struct FreeDeleter {
    void operator()(T* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter<T>>;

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
    m_map = std::move(map);
}

std::vector<std::uint8_t> KeyGrabs::keycodesFor(int vk) const
{
    const std::vector<std::uint32_t> wanted = KeysymsForVk(vk);
    std::vector<std::uint8_t> codes;
    if (wanted.empty() || m_map.perKeycode == 0)
        return codes;
    const std::size_t rows = m_map.keysyms.size() / m_map.perKeycode;
    for (std::size_t r = 0; r < rows; ++r) {
        const unsigned code = m_map.minKeycode + r;
        if (code == 0 || code > 255) // 0 would be AnyKey: the whole keyboard
            continue;
        for (std::size_t col = 0; col < m_map.perKeycode; ++col) {
            const std::uint32_t sym = m_map.keysyms[r * m_map.perKeycode + col];
            if (sym != XCB_NO_SYMBOL
                && std::find(wanted.begin(), wanted.end(), sym) != wanted.end()) {
                codes.push_back(static_cast<std::uint8_t>(code));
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
    if (modifiers > 7 || KeysymsForVk(vk).empty())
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
    // refuses what another id of ours already holds.
    for (const HotKey& hk : m_hotkeys) {
        if (hk.modifiers == modifiers && hk.vk == vk)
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
