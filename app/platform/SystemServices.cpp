/*
 * Reads the session from the environment, derives the hotkey backend from it and creates the
 * matching Services object. The window calls that exist only on Windows are kept as callbacks,
 * which stay empty elsewhere and turn the public methods into no-ops.
 */
#include "app/platform/SystemServices.h"

#ifdef _WIN32
#include "app/platform/win32/Win32Services.h"
#else
#include "app/platform/x11/X11Services.h"
#endif

#include <cstdlib>
#include <string>

namespace plivona {

namespace {

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    // getenv gives null for an unset variable, and a std::string must not be built from null.
    return value ? std::string(value) : std::string();
}

} // namespace

SessionFacts CurrentSession()
{
    SessionFacts session;
#ifdef _WIN32
    session.windows = true;
#endif
    session.waylandDisplay = Environment("WAYLAND_DISPLAY");
    session.sessionType = Environment("XDG_SESSION_TYPE");
    return session;
}

SystemServices::SystemServices() : m_backend(ChooseHotkeyBackend(CurrentSession()))
{
#ifdef _WIN32
    auto win32 = std::make_unique<Win32Services>();
    // The callbacks need the concrete type, as Services has no such methods. The raw pointer is
    // taken before the move below and stays valid after it, because only ownership changes hands.
    m_setMainWindow = [backend = win32.get()](QWidget* window) { backend->setMainWindow(window); };
    m_ownWindow = [backend = win32.get()](QWidget& window) { backend->ownWindow(window); };
    m_services = std::move(win32);
#else
    auto x11 = std::make_unique<X11Services>();
    // A Wayland session: the desktop portal's global shortcuts, or an
    // honest refusal where the session offers none.
    if (m_backend == HotkeyBackend::Portal)
        x11->usePortal(std::string(kApplicationId));
    // The X11 services are created on a Wayland session too; only their hotkeys are switched to
    // the portal.
    m_services = std::move(x11);
#endif
}

SystemServices::~SystemServices() = default;

void SystemServices::setMainWindow(QWidget* window)
{
    if (m_setMainWindow)
        m_setMainWindow(window);
}

void SystemServices::ownWindow(QWidget& window)
{
    if (m_ownWindow)
        m_ownWindow(window);
}

} // namespace plivona
