#include "app/platform/win32/Hotkeys.h"

#include "bindings/KeyNames.h"

namespace plivona::win32 {

bool HotkeyCodesValid(unsigned modifiers, int vk)
{
    return IsKeyCode(vk) && modifiers <= (MOD_ALT | MOD_CONTROL | MOD_SHIFT);
}

bool Hotkeys::add(int id, unsigned modifiers, int vk)
{
    // No combination at all: the system is not asked (it would take vk 0 as
    // a hotkey of its own), and the id holds nothing.
    if (IsNoCombination(modifiers, vk)) {
        m_lastError = m_held.count(id) ? ERROR_HOTKEY_ALREADY_REGISTERED : 0;
        return !m_held.count(id);
    }
    if (!HotkeyCodesValid(modifiers, vk)) {
        m_lastError = ERROR_INVALID_PARAMETER;
        return false;
    }
    // Windows would keep a second combination for the same id beside the
    // first; one id holds one combination.
    if (m_held.count(id)) {
        m_lastError = ERROR_HOTKEY_ALREADY_REGISTERED;
        return false;
    }
    if (!RegisterHotKey(m_window, id, modifiers, static_cast<UINT>(vk))) {
        m_lastError = GetLastError();
        return false;
    }
    m_lastError = 0;
    m_held[id] = m_window;
    return true;
}

void Hotkeys::remove(int id)
{
    const auto held = m_held.find(id);
    if (held == m_held.end()) {
        UnregisterHotKey(m_window, id);
        return;
    }
    UnregisterHotKey(held->second, id);
    m_held.erase(held);
}

std::optional<int> HotkeyNoticeId(const MSG& msg, HWND window)
{
    if (msg.message != WM_HOTKEY || msg.hwnd != window)
        return std::nullopt;
    return static_cast<int>(msg.wParam);
}

} // namespace plivona::win32
