#include "app/platform/x11/KeyGrabs.h"

#include "app/platform/Services.h"
#include "bindings/KeyNames.h"

#include <QtGlobal>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>

namespace plivona {

namespace {

constexpr std::uint16_t kShiftMask = XCB_MOD_MASK_SHIFT;
constexpr std::uint16_t kControlMask = XCB_MOD_MASK_CONTROL;

} // namespace

KeyGrabs::KeyGrabs(xcb_connection_t* conn, std::uint32_t root)
    : m_conn(conn)
    , m_root(root)
    , m_keyboard(conn)
{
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

bool KeyGrabs::grabAll(const std::vector<std::uint8_t>& keycodes, std::uint16_t xModifiers,
                          std::vector<Grab>& taken)
{
    const std::vector<std::uint16_t> variants = m_keyboard.lockVariants();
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
    if (modifiers > 7 || !IsKeyCode(vk) || !KeyboardMap::knows(vk))
        return false;
    std::uint16_t xModifiers = 0;
    if (modifiers & kModAlt)
        xModifiers |= m_keyboard.altMask();
    if (modifiers & kModControl)
        xModifiers |= kControlMask;
    if (modifiers & kModShift)
        xModifiers |= kShiftMask;

    const std::vector<std::uint8_t> keycodes = m_keyboard.keycodesFor(vk);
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
    m_keyboard.read();
    const std::vector<std::uint16_t> variants = m_keyboard.lockVariants();
    bool changed = false;
    for (const HotKey& hk : m_hotkeys) {
        std::vector<Grab> wanted;
        for (std::uint8_t code : m_keyboard.keycodesFor(hk.vk)) {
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
        hk.keycodes = m_keyboard.keycodesFor(hk.vk);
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
    const std::uint16_t pressed = state & 0xFF & ~m_keyboard.lockBits();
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
