// System-wide hotkeys through RegisterHotKey / UnregisterHotKey, for one
// owner window (or, with no window, for the calling thread).  Windows posts
// WM_HOTKEY with the id to that window; HotkeyNoticeId picks it out.
#pragma once

#include <windows.h>

#include <map>
#include <optional>

namespace plivona::win32 {

// The codes of a combination the seam registers with the system: a virtual
// key of the key table (so 1..254) and a mask of Alt, Control and Shift
// (0..7).  The pair (0, 0) is no combination (see Hotkeys::add).  Some
// systems (Wine among them) take vk 0, 255, MOD_WIN or unknown bits; the
// program never asks for them.
bool HotkeyCodesValid(unsigned modifiers, int vk);

class Hotkeys {
public:
    // The window that owns the registrations; nullptr: the calling thread.
    void setWindow(HWND window) { m_window = window; }
    HWND window() const { return m_window; }

    // False when the codes are invalid, `id` already holds a combination, or
    // the system refuses the combination (lastError() then holds the
    // system's error, 1409 when it is held).  (0, 0), no modifier and no
    // key, registers nothing and is true while `id` holds nothing.
    bool add(int id, unsigned modifiers, int vk);
    // Withdraws `id` from the window it was registered for.
    void remove(int id);
    unsigned long lastError() const { return m_lastError; }

private:
    HWND m_window = nullptr;
    std::map<int, HWND> m_held;
    unsigned long m_lastError = 0;
};

// The HotkeyId of a hotkey notice for `window`, or nothing for any other
// message.
std::optional<int> HotkeyNoticeId(const MSG& msg, HWND window);

} // namespace plivona::win32
