// The program's windows where Qt draws through X (an X11 session or
// XWayland): their WM_HINTS before a show, and the window manager's "show
// the desktop" mode (EWMH _NET_SHOWING_DESKTOP).
#pragma once

#include "app/platform/linux/SessionWindows.h"
#include "app/platform/x11/X11Display.h"

#include <cstdint>

namespace plivona {

// Asks the window manager to enter (or leave) its "show the desktop" mode;
// `atom` is _NET_SHOWING_DESKTOP.
void SendShowingDesktop(const X11Display& display, std::uint32_t atom, bool on);
// Whether the window manager is in that mode now (its root property).
bool ShowingDesktop(const X11Display& display, std::uint32_t atom);

class X11Windows : public SessionWindows {
public:
    explicit X11Windows(const X11Display& display) : m_display(display) {}

    bool leaveShowDesktop() override;
    void prepareNormalShow(std::uintptr_t window) override;

private:
    X11Display m_display;
};

} // namespace plivona
