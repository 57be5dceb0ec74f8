/*
 * Puts a filter in front of the base's hotkey registration: combinations the window manager holds
 * are refused here and the rest go on to the base. The refusal is remembered until the next pass,
 * so that the reason text can mention it.
 */
#include "app/platform/xdesktop/DesktopX11Services.h"

#include "app/platform/x11/X11Display.h"
#include "app/platform/xdesktop/HostMenuGrab.h"

#include <algorithm>

namespace plivona {

namespace {

constexpr char kWindowManagerHeldText[] =
    "Отмеченное сочетание занято оконным менеджером (его клавиши в настройках рабочего стола).";

} // namespace

DesktopX11Services::DesktopX11Services(HeldKeys held, QObject* parent)
    : X11Services(parent), m_held(std::move(held))
{
}

bool DesktopX11Services::registerHotKey(int id, unsigned modifiers, int vk)
{
    // A pass of one: it also replaces the refusal remembered from the pass before.
    return registerHotKeys({{id, modifiers, vk}}).front();
}

std::vector<bool> DesktopX11Services::registerHotKeys(const std::vector<HotKeyRequest>& requests)
{
    m_refusedHeld = false;
    const std::vector<std::pair<unsigned, int>> held = m_held ? m_held() : std::vector<std::pair<unsigned, int>>{};
    if (held.empty())
        return X11Services::registerHotKeys(requests);
    // Everything starts as refused; only what the base grants is changed below, so held requests
    // need no further step.
    std::vector<bool> answers(requests.size(), false);
    std::vector<HotKeyRequest> asked;
    // The index in `requests` of each entry in `asked`. With three requests and the second held,
    // places is {0, 2}; if the base answers {true, false}, the caller gets {true, false, false}.
    std::vector<std::size_t> places;
    for (std::size_t i = 0; i < requests.size(); ++i) {
        // Both mask and key must be equal: a held Alt+F4 does not refuse Ctrl+Alt+F4.
        if (std::find(held.begin(), held.end(), std::pair(requests[i].modifiers, requests[i].vk)) != held.end()) {
            m_refusedHeld = true;
            continue;
        }
        asked.push_back(requests[i]);
        places.push_back(i);
    }
    if (asked.empty())
        return answers;
    const std::vector<bool> bound = X11Services::registerHotKeys(asked);
    for (std::size_t i = 0; i < places.size() && i < bound.size(); ++i)
        answers[places[i]] = bound[i];
    return answers;
}

std::string DesktopX11Services::hotkeyPassReason() const
{
    const std::string other = X11Services::hotkeyPassReason();
    if (!m_refusedHeld)
        return other;
    return other.empty() ? std::string(kWindowManagerHeldText) : other + " " + kWindowManagerHeldText;
}

void DesktopX11Services::closeTrayHostMenu()
{
    // Blocks the calling thread while it sleeps: up to 1.5 s for a menu to appear, then at most
    // three rounds of 50 ms plus up to 400 ms for Escape to close it.
    CloseGrabbingMenu(X11Display::OfQt());
}

} // namespace plivona
