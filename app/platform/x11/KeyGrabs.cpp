#include "app/platform/x11/KeyGrabs.h"

#include "app/platform/Services.h"
#include "app/platform/x11/XcbReply.h"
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
    for (const auto& [grab, held] : m_held)
        xcb_ungrab_key(m_conn, grab.keycode, m_root, grab.modifiers);
    m_held.clear();
    m_hotkeys.clear();
    xcb_flush(m_conn);
}

void KeyGrabs::forget()
{
    m_hotkeys.clear();
    m_held.clear();
    m_conn = nullptr;
}

std::string KeyGrabs::layoutSwitchName() const
{
    return m_keyboard.layoutSwitch().name(m_keyboard.altMask());
}

// The combination's own state and each one the layout switch leaves of it,
// in every lock variant, on every keycode.
std::vector<KeyGrabs::Grab> KeyGrabs::wanted(const std::vector<std::uint8_t>& keycodes,
                                             std::uint16_t xModifiers) const
{
    std::vector<std::uint16_t> states{xModifiers};
    for (std::uint16_t reduced : m_keyboard.layoutSwitch().reducedStates(xModifiers))
        states.push_back(reduced);
    const std::vector<std::uint16_t> variants = m_keyboard.lockVariants();
    std::vector<Grab> grabs;
    for (std::uint8_t code : keycodes) {
        for (std::uint16_t state : states) {
            for (std::uint16_t lock : variants) {
                if (lock & state)
                    continue; // a lock bit that is also one of the combination's modifiers
                grabs.push_back(Grab{code, static_cast<std::uint16_t>(state | lock)});
            }
        }
    }
    return grabs;
}

// A state that a press of more modifiers can arrive with keeps the keyboard
// waiting until the program has looked at the keys that are down.
bool KeyGrabs::waits(std::uint16_t modifiers) const
{
    return m_keyboard.layoutSwitch().ambiguous(modifiers & ~m_keyboard.lockBits());
}

bool KeyGrabs::take(const std::vector<Grab>& grabs, std::uint16_t xModifiers,
                    std::vector<Grab>& taken, bool* switchRefused)
{
    std::vector<Grab> shared;
    std::vector<std::pair<Grab, xcb_void_cookie_t>> sent;
    for (const Grab& g : grabs) {
        if (m_held.count(g)) {
            shared.push_back(g);
            continue;
        }
        const std::uint8_t mode = waits(g.modifiers) ? XCB_GRAB_MODE_SYNC : XCB_GRAB_MODE_ASYNC;
        sent.emplace_back(g, xcb_grab_key_checked(m_conn, 0, m_root, g.modifiers, g.keycode,
                                                  XCB_GRAB_MODE_ASYNC, mode));
    }
    // The checks share one round trip: the first waits for the server, the
    // others find their answers already read.
    bool ownRefused = false;
    bool reducedRefused = false;
    std::vector<Grab> mine;
    for (const auto& [grab, cookie] : sent) {
        if (xcb_generic_error_t* error = xcb_request_check(m_conn, cookie)) {
            // BadAccess: another client holds this variant
            if ((grab.modifiers & ~m_keyboard.lockBits()) == xModifiers)
                ownRefused = true;
            else
                reducedRefused = true;
            std::free(error);
        } else {
            mine.push_back(grab);
        }
    }
    if (switchRefused)
        *switchRefused = reducedRefused && !ownRefused;
    if (ownRefused || reducedRefused) {
        for (const Grab& g : mine)
            xcb_ungrab_key(m_conn, g.keycode, m_root, g.modifiers);
        xcb_flush(m_conn);
        return false;
    }
    for (const Grab& g : shared)
        ++m_held[g].users;
    for (const Grab& g : mine)
        m_held[g] = Held{1, waits(g.modifiers)};
    taken.insert(taken.end(), grabs.begin(), grabs.end());
    return true;
}

void KeyGrabs::release(const std::vector<Grab>& grabs)
{
    for (const Grab& g : grabs) {
        const auto it = m_held.find(g);
        if (it == m_held.end() || --it->second.users > 0)
            continue;
        m_held.erase(it);
        xcb_ungrab_key(m_conn, g.keycode, m_root, g.modifiers);
    }
}

bool KeyGrabs::add(int id, unsigned modifiers, int vk)
{
    m_refusedForSwitch = false;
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
    // (or a keycode of it) that another id of ours already holds.  States
    // the layout switch leaves may be shared: the keys that are down tell
    // the combinations apart.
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
    if (!take(wanted(keycodes, xModifiers), xModifiers, taken, &m_refusedForSwitch))
        return false;
    m_hotkeys.push_back(HotKey{id, modifiers, vk, xModifiers, keycodes, std::move(taken)});
    return true;
}

void KeyGrabs::remove(int id)
{
    bool any = false;
    for (auto it = m_hotkeys.begin(); it != m_hotkeys.end();) {
        if (it->id == id) {
            release(it->grabs);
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
// a new keyboard): keys may sit on other keycodes now, the lock modifiers
// may have moved, and a layout switch may have come or gone.  Grab
// everything anew where it now is.
void KeyGrabs::keyboardChanged()
{
    m_keyboard.read();
    std::map<Grab, Held> needed;
    for (const HotKey& hk : m_hotkeys) {
        for (const Grab& g : wanted(m_keyboard.keycodesFor(hk.vk), hk.xModifiers)) {
            Held& held = needed[g];
            ++held.users;
            held.waits = waits(g.modifiers);
        }
    }
    if (needed == m_held)
        return;

    for (const auto& [grab, held] : m_held)
        xcb_ungrab_key(m_conn, grab.keycode, m_root, grab.modifiers);
    m_held.clear();
    for (HotKey& hk : m_hotkeys) {
        hk.grabs.clear();
        hk.keycodes = m_keyboard.keycodesFor(hk.vk);
        // Each keycode on its own, so that one taken by another program does
        // not cost the combination its other keys.
        for (std::uint8_t code : hk.keycodes) {
            bool forSwitch = false;
            if (!take(wanted({code}, hk.xModifiers), hk.xModifiers, hk.grabs, &forSwitch))
                qWarning("Plivona: hotkey %d: keycode %u is held by another program%s", hk.id,
                         code, forSwitch ? " in the state the layout switch leaves" : "");
        }
    }
    xcb_flush(m_conn);
}

// The state shows the modifiers the press set; a modifier whose key went to
// the layout switch is down all the same, and only the keys that are down
// tell it (the press's own key aside).
KeyGrabs::Press KeyGrabs::match(std::uint8_t keycode, std::uint16_t state) const
{
    Press press;
    const auto grabbed = static_cast<std::uint16_t>(state & 0xFF);
    if (const auto it = m_held.find(Grab{keycode, grabbed}); it != m_held.end())
        press.keyboardWaits = it->second.waits;
    std::uint16_t pressed = grabbed & ~m_keyboard.lockBits();
    const std::uint16_t hidden = m_keyboard.layoutSwitch().losable() & ~pressed;
    if (hidden && m_conn) {
        Reply<xcb_query_keymap_reply_t> keymap{
            xcb_query_keymap_reply(m_conn, xcb_query_keymap(m_conn), nullptr)};
        for (unsigned bit = 1; keymap && bit <= 0x80; bit <<= 1) {
            if (!(hidden & bit))
                continue;
            for (std::uint8_t code : m_keyboard.modifierKeycodes(static_cast<std::uint16_t>(bit))) {
                if (code != keycode && (keymap->keys[code / 8] & (1u << (code % 8))))
                    pressed |= static_cast<std::uint16_t>(bit);
            }
        }
    }
    for (const HotKey& hk : m_hotkeys) {
        if (hk.xModifiers != pressed)
            continue;
        if (std::find(hk.keycodes.begin(), hk.keycodes.end(), keycode) != hk.keycodes.end()
            && std::any_of(hk.grabs.begin(), hk.grabs.end(),
                           [&](const Grab& g) { return g.keycode == keycode; })) {
            press.id = hk.id;
            break;
        }
    }
    return press;
}

} // namespace plivona
