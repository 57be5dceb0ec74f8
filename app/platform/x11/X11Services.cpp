/*
 * Builds the set of X11 parts over one X11Display read from Qt and hands hotkeys, commands and
 * windows to the base class, keeping the tray watch itself. Key presses and tray changes come back
 * through the callbacks given here, which pass them to the base's deliver methods.
 */
#include "app/platform/x11/X11Services.h"

#include "app/platform/x11/X11Commands.h"
#include "app/platform/x11/X11Display.h"
#include "app/platform/x11/X11Hotkeys.h"
#include "app/platform/x11/X11TrayWatch.h"
#include "app/platform/x11/X11Windows.h"

#include <memory>

namespace plivona {

X11Services::X11Services(QObject* parent) : LinuxServices(parent)
{
    const X11Display display = X11Display::OfQt();
    m_hasDisplay = display.conn != nullptr;
    auto grabs = std::make_unique<X11Hotkeys>(display, [this](int id) { deliverHotkey(id); });
    // Taken before the move, which leaves `grabs` null; the grabbed-key queries below go through
    // this pointer while the base holds the object.
    m_grabs = grabs.get();
    setHotkeys(std::move(grabs));
    setCommands(std::make_unique<X11Commands>(display));
    setWindows(std::make_unique<X11Windows>(display));
    m_tray = std::make_unique<X11TrayWatch>(display, [this](bool available) { deliverTrayChange(available); });
}

// Defined here, where X11TrayWatch is a complete type, as the unique_ptr to it needs.
X11Services::~X11Services() = default;

std::vector<std::uint8_t> X11Services::grabbedKeycodes(int id) const
{
    return m_grabs->grabbedKeycodes(id);
}

std::vector<std::uint16_t> X11Services::grabbedModifiers(int id) const
{
    return m_grabs->grabbedModifiers(id);
}

} // namespace plivona
