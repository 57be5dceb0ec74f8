// Qt's own X connection, where Qt draws through X (its xcb platform, on an
// X11 session or on XWayland): the parts of the X11 backend share it.
#pragma once

#include <cstdint>

struct xcb_connection_t;

namespace plivona {

struct X11Display {
    xcb_connection_t* conn = nullptr; // null where Qt does not draw through X
    std::uint32_t root = 0;
    int screen = 0; // the default screen's number
    bool xkbPresent = false;
    std::uint8_t xkbFirstEvent = 0;
    // The X server is XWayland (it has the XWAYLAND extension): a Wayland
    // session, whatever the environment says.
    bool xwayland = false;

    // Needs a QGuiApplication.
    static X11Display OfQt();
};

} // namespace plivona
