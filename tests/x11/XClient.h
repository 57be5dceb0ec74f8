// Helpers of the X11 tests: an X client of its own (to press keys with XTest,
// change the keyboard mapping, hold grabs like another program would) and a
// way to wait for hotkey notices while Qt's events run.
//
// Include this after every Qt and gtest header: Xlib defines macros such as
// None and Bool.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

namespace plivona::test {

// Runs Qt's events until `done` holds or `timeoutMs` passes; returns `done()`.
inline bool ProcessUntil(const std::function<bool()>& done, int timeoutMs = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::usleep(500);
    }
    return true;
}

// Another X client on the same display, for pressing keys and changing the
// keyboard.  Grabs are made over a plain xcb connection of its own.
class XClient {
public:
    XClient()
    {
        display = XOpenDisplay(nullptr);
        if (display)
            root = DefaultRootWindow(display);
    }
    ~XClient()
    {
        if (display)
            XCloseDisplay(display);
    }
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    // The first keycode that produces `sym`, asked of the server each time
    // (Xlib's own answer lags behind mapping changes).
    KeyCode keycode(KeySym sym) const
    {
        int minCode = 0, maxCode = 0, per = 0;
        XDisplayKeycodes(display, &minCode, &maxCode);
        KeySym* syms = XGetKeyboardMapping(display, static_cast<KeyCode>(minCode),
                                           maxCode - minCode + 1, &per);
        KeyCode found = 0;
        for (int code = minCode; code <= maxCode && found == 0; ++code) {
            for (int col = 0; col < per; ++col) {
                if (syms[(code - minCode) * per + col] == sym) {
                    found = static_cast<KeyCode>(code);
                    break;
                }
            }
        }
        XFree(syms);
        return found;
    }

    // Presses and releases `key` while holding the modifier keys.
    void press(KeyCode key, const std::vector<KeySym>& modifiers = {}) const
    {
        for (KeySym m : modifiers)
            XTestFakeKeyEvent(display, keycode(m), True, CurrentTime);
        XTestFakeKeyEvent(display, key, True, CurrentTime);
        XTestFakeKeyEvent(display, key, False, CurrentTime);
        for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it)
            XTestFakeKeyEvent(display, keycode(*it), False, CurrentTime);
        XSync(display, False);
    }

    // The modifier bit that holds the key `sym` (Num_Lock, ...), 0 for none.
    unsigned modifierMaskOf(KeySym sym) const
    {
        unsigned mask = 0;
        const KeyCode code = keycode(sym);
        XModifierKeymap* map = XGetModifierMapping(display);
        for (int mod = 0; mod < 8; ++mod) {
            for (int k = 0; k < map->max_keypermod; ++k) {
                if (code != 0 && map->modifiermap[mod * map->max_keypermod + k] == code)
                    mask |= 1u << mod;
            }
        }
        XFreeModifiermap(map);
        return mask;
    }

    // Sets the locked modifiers (CapsLock, NumLock) to exactly `mask`.
    void setLocks(unsigned mask) const
    {
        const unsigned all = LockMask | modifierMaskOf(XK_Num_Lock) | modifierMaskOf(XK_Scroll_Lock);
        XkbLockModifiers(display, XkbUseCoreKbd, all, mask);
        XSync(display, False);
    }

    // The keysyms of one keycode as the core mapping shows them.
    std::vector<KeySym> keysymsOf(KeyCode code) const
    {
        int per = 0;
        KeySym* syms = XGetKeyboardMapping(display, code, 1, &per);
        std::vector<KeySym> out(syms, syms + per);
        XFree(syms);
        return out;
    }

    void setKeysyms(KeyCode code, std::vector<KeySym> syms) const
    {
        if (syms.empty())
            syms.push_back(NoSymbol);
        XChangeKeyboardMapping(display, code, static_cast<int>(syms.size()), syms.data(), 1);
        XSync(display, False);
    }

    // Adds the key that produces `sym` to the modifier `modIndex` (0..7,
    // Mod3 = 5) of the modifier mapping.
    bool addToModifier(KeySym sym, int modIndex) const
    {
        XModifierKeymap* map = XGetModifierMapping(display);
        map = XInsertModifiermapEntry(map, keycode(sym), modIndex);
        const bool ok = XSetModifierMapping(display, map) == MappingSuccess;
        XFreeModifiermap(map);
        XSync(display, False);
        return ok;
    }
    // Takes the key that produces `sym` off the modifier `modIndex`.
    bool removeFromModifier(KeySym sym, int modIndex) const
    {
        XModifierKeymap* map = XGetModifierMapping(display);
        map = XDeleteModifiermapEntry(map, keycode(sym), modIndex);
        const bool ok = XSetModifierMapping(display, map) == MappingSuccess;
        XFreeModifiermap(map);
        XSync(display, False);
        return ok;
    }

    // Locks the keyboard group (layout) `group`, 0 for the first.
    void lockGroup(unsigned group) const
    {
        XkbLockGroup(display, XkbUseCoreKbd, group);
        XSync(display, False);
    }

    // The keyboard group (layout) in effect, 0 for the first.
    unsigned group() const
    {
        XkbStateRec state{};
        XkbGetState(display, XkbUseCoreKbd, &state);
        return state.group;
    }

    // Presses the keys in order, then lets them go in the opposite order.
    void chord(const std::vector<KeyCode>& keys) const
    {
        for (KeyCode k : keys)
            XTestFakeKeyEvent(display, k, True, CurrentTime);
        for (auto it = keys.rbegin(); it != keys.rend(); ++it)
            XTestFakeKeyEvent(display, *it, False, CurrentTime);
        XSync(display, False);
    }

    // Whether some client holds the whole keyboard (a popup does).
    bool keyboardGrabbed() const
    {
        const int status =
            XGrabKeyboard(display, root, False, GrabModeAsync, GrabModeAsync, CurrentTime);
        if (status == GrabSuccess)
            XUngrabKeyboard(display, CurrentTime);
        XSync(display, False);
        return status == AlreadyGrabbed;
    }

    // A keycode that produces nothing at all, counted from the top.
    KeyCode spareKeycode() const
    {
        int minCode = 0, maxCode = 0;
        XDisplayKeycodes(display, &minCode, &maxCode);
        int per = 0;
        KeySym* syms = XGetKeyboardMapping(display, static_cast<KeyCode>(minCode),
                                           maxCode - minCode + 1, &per);
        KeyCode found = 0;
        for (int code = maxCode; code >= minCode && found == 0; --code) {
            bool empty = true;
            for (int col = 0; col < per; ++col)
                empty = empty && syms[(code - minCode) * per + col] == NoSymbol;
            if (empty)
                found = static_cast<KeyCode>(code);
        }
        XFree(syms);
        return found;
    }

    Display* display = nullptr;
    Window root = 0;
};

// A plain xcb client that holds grabs the way another program would.
class GrabClient {
public:
    GrabClient() : conn(xcb_connect(nullptr, nullptr))
    {
        root = xcb_setup_roots_iterator(xcb_get_setup(conn)).data->root;
    }
    ~GrabClient() { xcb_disconnect(conn); }
    GrabClient(const GrabClient&) = delete;
    GrabClient& operator=(const GrabClient&) = delete;

    // Grabs (keycode, modifiers); false when the server refuses it.
    bool grab(std::uint8_t keycode, std::uint16_t modifiers)
    {
        xcb_generic_error_t* error = xcb_request_check(
            conn, xcb_grab_key_checked(conn, 0, root, modifiers, keycode, XCB_GRAB_MODE_ASYNC,
                                       XCB_GRAB_MODE_ASYNC));
        std::free(error);
        return error == nullptr;
    }
    // Grabs every lock variant; true only when each one was granted.
    bool grabAllVariants(std::uint8_t keycode, std::uint16_t modifiers,
                         const std::vector<std::uint16_t>& lockVariants)
    {
        bool all = true;
        for (std::uint16_t lock : lockVariants)
            all = grab(keycode, modifiers | lock) && all;
        return all;
    }
    void ungrab(std::uint8_t keycode, std::uint16_t modifiers)
    {
        xcb_ungrab_key(conn, keycode, root, modifiers);
        std::free(xcb_get_input_focus_reply(conn, xcb_get_input_focus(conn), nullptr));
    }

    xcb_connection_t* conn;
    xcb_window_t root;
};

} // namespace plivona::test
