#include "app/platform/SystemServices.h"

#ifdef _WIN32
#include "app/platform/win32/Win32Services.h"
#else
#include "app/platform/gnome/GnomeCommands.h"
#include "app/platform/gnome/GnomeHeldKeys.h"
#include "app/platform/kde/KdeCommands.h"
#include "app/platform/linux/LinuxServices.h"
#include "app/platform/portal/PortalHotkeys.h"
#include "app/platform/wayland/WaylandCommands.h"
#include "app/platform/x11/X11Display.h"
#include "app/platform/x11/X11Services.h"
#include "app/platform/x11/X11Windows.h"
#include "app/platform/xdesktop/DesktopX11Services.h"
#include "app/platform/xdesktop/WindowManagerKeys.h"
#endif

#ifndef _WIN32
#include <QGuiApplication>
#endif

#include <cstdlib>
#include <string>

namespace plivona {

namespace {

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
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
    session.currentDesktop = Environment("XDG_CURRENT_DESKTOP");
    return session;
}

#ifndef _WIN32
namespace {

// A Wayland session: the portal's global shortcuts, the desktop's own
// commands, and X11 window hints where Qt draws on XWayland.
std::unique_ptr<Services> WaylandSession(DesktopKind desktop)
{
    auto services = std::make_unique<LinuxServices>();
    LinuxServices* session = services.get();
    const auto tell = [session](const std::string& text) { session->tell(text); };
    switch (desktop) {
    case DesktopKind::Kde:
        services->setCommands(std::make_unique<KdeCommands>(tell));
        break;
    case DesktopKind::Gnome:
        services->setCommands(std::make_unique<GnomeCommands>(tell));
        break;
    default:
        services->setCommands(std::make_unique<WaylandCommands>(tell));
        break;
    }
    services->setWindows(std::make_unique<X11Windows>(X11Display::OfQt()));
    services->setWindowsCloseFromOutside(true);
    // GNOME's portal binds the combinations GNOME itself holds and never
    // delivers them: they are refused.
    // A shortcut the user turned off in GNOME is named, and where GNOME
    // keeps that switch.
    PortalHotkeys::DesktopHeld desktopHeld;
    PortalHotkeys::TurnedOffText turnedOffText;
    if (desktop == DesktopKind::Gnome) {
        desktopHeld = GnomeHeldCombinations;
        turnedOffText = [](std::size_t count) {
            return std::string(count == 1 ? kGnomeTurnedOffText : kGnomeTurnedOffManyText);
        };
    }
    // Where Qt draws on its Wayland plugin, GNOME puts its approval dialog
    // in front by itself, and it may give a new window of the program the
    // keyboard and put it over that dialog: the program shows no window of
    // its own while the dialog waits there.
    if (desktop == DesktopKind::Gnome && QGuiApplication::platformName() == QLatin1String("wayland"))
        services->setHotkeyWaitsTold(false);
    services->setHotkeys(std::make_unique<PortalHotkeys>(
        std::string(kApplicationId), [session](int id) { session->deliverHotkey(id); },
        std::move(desktopHeld), std::move(turnedOffText)));
    return services;
}

} // namespace
#endif

// The one place that composes the session's services.
SystemServices::SystemServices() : m_backend(ChooseHotkeyBackend(CurrentSession()))
{
#ifdef _WIN32
    auto win32 = std::make_unique<Win32Services>();
    m_setMainWindow = [backend = win32.get()](QWidget* window) { backend->setMainWindow(window); };
    m_ownWindow = [backend = win32.get()](QWidget& window) { backend->ownWindow(window); };
    m_services = std::move(win32);
#else
    if (m_backend == HotkeyBackend::Portal)
        m_services = WaylandSession(ChooseDesktop(CurrentSession()));
    else
        // The window manager's own combinations are refused as held.
        m_services = std::make_unique<DesktopX11Services>(
            [] { return WindowManagerHeldCombinations(X11Display::OfQt()); });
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
