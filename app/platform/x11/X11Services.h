// The services of an X11 session: what all of Linux shares (LinuxServices)
// with the X11 parts: the hotkeys as passive key grabs (X11Hotkeys), the
// commands of XKB and the window manager (X11Commands), and the program's
// windows' hints (X11Windows), and the notification area's comings and
// goings (X11TrayWatch), all over Qt's own X connection.
#pragma once

#include "app/platform/linux/LinuxServices.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace plivona {

class X11Hotkeys;
class X11TrayWatch;

class X11Services : public LinuxServices {
    Q_OBJECT
public:
    // Needs a QGuiApplication.  Under a platform other than xcb (offscreen)
    // the object works but refuses every hotkey registration.
    explicit X11Services(QObject* parent = nullptr);
    ~X11Services() override;

    // Whether hotkeys can be grabbed at all (an X display is at hand).
    bool hasDisplay() const { return m_hasDisplay; }
    // The keycodes currently grabbed for `id` (for diagnostics and tests).
    std::vector<std::uint8_t> grabbedKeycodes(int id) const;
    // The X modifier states grabbed for `id`, lock variants included.
    std::vector<std::uint16_t> grabbedModifiers(int id) const;

private:
    bool m_hasDisplay = false;
    X11Hotkeys* m_grabs = nullptr; // owned as the hotkeys part
    std::unique_ptr<X11TrayWatch> m_tray;
};

} // namespace plivona
