// What the program's own windows need from the window system, one part of a
// Linux session's services (LinuxServices): X11 window hints and the window
// manager's "show the desktop" mode, wherever Qt draws through X
// (x11/X11Windows, on an X11 session and on XWayland alike).  Qt's Wayland
// plugin needs neither, and a session without the part does nothing.
#pragma once

#include <cstdint>

namespace plivona {

class SessionWindows {
public:
    virtual ~SessionWindows() = default;

    // See Services::leaveShowDesktop and Services::prepareNormalShow.
    virtual bool leaveShowDesktop() = 0;
    virtual void prepareNormalShow(std::uintptr_t window) = 0;
};

} // namespace plivona
