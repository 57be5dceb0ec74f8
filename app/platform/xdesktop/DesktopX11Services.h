// The services of an X11 session (X11Services) with what the X11 desktops
// add: the window manager's own combinations, which it grabs on each
// window's frame rather than on the root (marco's Alt+F4) so that the
// program's root grab would succeed and take them from it, are refused as
// held; and the tray host's menu that a right click opens is closed for the
// box that answers the click.
#pragma once

#include "app/platform/x11/X11Services.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace plivona {

class DesktopX11Services : public X11Services {
    Q_OBJECT
public:
    // (modifier mask, virtual-key code) of each combination the window
    // manager holds, read at each pass.
    using HeldKeys = std::function<std::vector<std::pair<unsigned, int>>()>;
    explicit DesktopX11Services(HeldKeys held, QObject* parent = nullptr);

    bool registerHotKey(int id, unsigned modifiers, int vk) override;
    std::vector<bool> registerHotKeys(const std::vector<HotKeyRequest>& requests) override;
    std::string hotkeyPassReason() const override;
    void closeTrayHostMenu() override;

private:
    HeldKeys m_held;
    bool m_refusedHeld = false; // in the last pass
};

} // namespace plivona
