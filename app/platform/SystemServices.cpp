#include "app/platform/SystemServices.h"

#ifdef _WIN32
#include "app/platform/win32/Win32Services.h"
#else
#include "app/platform/gnome/GnomeCommands.h"
#include "app/platform/gnome/GnomeHeldKeys.h"
#include "app/platform/gnome/GnomeLayoutSwitch.h"
#include "app/platform/gnome/GnomePassReasons.h"
#include "app/platform/gnome/GnomeSettings.h"
#include "app/platform/gnome/GnomeStaleSessions.h"
#include "app/platform/kde/KdeCommands.h"
#include "app/platform/kde/KdeLayoutSwitch.h"
#include "app/platform/kde/KdePassReasons.h"
#include "app/platform/linux/LinuxServices.h"
#include "app/platform/linux/UserCopy.h"
#include "app/platform/portal/PortalHotkeys.h"
#include "app/platform/sway/SwayCommands.h"
#include "app/platform/wayland/WaylandCommands.h"
#include "app/platform/x11/X11Display.h"
#include "app/platform/x11/X11Services.h"
#include "app/platform/x11/X11Windows.h"
#include "app/platform/xdesktop/DesktopX11Services.h"
#include "app/platform/xdesktop/WindowManagerKeys.h"
#endif

#ifndef _WIN32
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>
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
    session.currentDesktop = Environment("XDG_CURRENT_DESKTOP");
    session.swaySocket = Environment("SWAYSOCK");
#ifndef _WIN32
    // Where Qt draws through X, the X server itself tells whether it is
    // XWayland.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        session.xwayland = X11Display::OfQt().xwayland;
#endif
    return session;
}

#ifndef _WIN32
namespace {

// A Wayland session: the portal's global shortcuts (none in a second copy),
// the desktop's own commands, and X11 window hints where Qt draws on
// XWayland.
// How the compositor's own key bindings start the program: by its name
// where that is the program on the PATH, by its full path otherwise.
std::string ProgramForBindings()
{
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    const QString found = QStandardPaths::findExecutable(QStringLiteral("plivona"));
    if (!found.isEmpty() && QFileInfo(found).canonicalFilePath() == self)
        return "plivona";
    return self.toStdString();
}

// The compositor, as the session's environment names it.
Compositor SessionCompositor()
{
    return IdentifyCompositor({Environment("XDG_CURRENT_DESKTOP"), Environment("SWAYSOCK"),
                               Environment("HYPRLAND_INSTANCE_SIGNATURE"), Environment("NIRI_SOCKET"),
                               Environment("WAYLAND_DISPLAY")});
}

// A desktop's layout switch on two modifiers, for the pass; none where
// `layoutSwitch` is empty.
DesktopLayoutSwitch DesktopSwitch(LayoutSwitch layoutSwitch)
{
    if (layoutSwitch.empty())
        return {};
    std::string name = layoutSwitch.name(kXkbAltMask);
    return {std::move(name), [layoutSwitch = std::move(layoutSwitch)](unsigned modifiers) {
                return LayoutSwitchHolds(layoutSwitch, modifiers);
            }};
}

// KDE's layout switch as its keyboard settings keep it now.
DesktopLayoutSwitch KdeLayoutSwitchNow()
{
    QFile file(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
               + QStringLiteral("/kxkbrc"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = file.readAll();
    return DesktopSwitch(KdeLayoutSwitch({text.constData(), static_cast<std::size_t>(text.size())}));
}

// GNOME's layout switch as its input sources keep it now.
DesktopLayoutSwitch GnomeLayoutSwitchNow()
{
    const auto options = Gsettings({QStringLiteral("get"), QStringLiteral("org.gnome.desktop.input-sources"),
                                    QStringLiteral("xkb-options")});
    if (!options)
        return {};
    return DesktopSwitch(GnomeLayoutSwitch(GsettingsText(options->trimmed())));
}

constexpr char kSwayNoMinimizeText[] =
    "Sway не сворачивает окна, а трея нет (нет swaybar): окно остаётся на экране.";

std::unique_ptr<LinuxServices> WaylandSession(DesktopKind desktop, bool firstCopy)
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
    case DesktopKind::Sway:
        services->setCommands(std::make_unique<SwayCommands>(tell, Environment("SWAYSOCK")));
        services->setMinimizeRefusal(kSwayNoMinimizeText);
        break;
    default:
        services->setCommands(std::make_unique<WaylandCommands>(tell));
        break;
    }
    services->setWindows(std::make_unique<X11Windows>(X11Display::OfQt()));
    services->setWindowsCloseFromOutside(true);
    if (!firstCopy)
        return services;
    // GNOME's portal binds the combinations GNOME itself holds and never
    // delivers them: they are refused.  GNOME's outcomes of a pass (its
    // dialog cancelled or unanswered, a shortcut turned off) are told in
    // its words.  Its backend keeps the sessions of a portal service that
    // restarted, with their keys: they are closed there before a bind.
    // KDE's (its dialog cancelled or unanswered) too.
    PortalHotkeys::DesktopHeld desktopHeld;
    PortalHotkeys::PassReasonText passReasonText;
    PortalHotkeys::StaleSweep staleSweep;
    if (desktop == DesktopKind::Gnome) {
        desktopHeld = GnomeHeldCombinations;
        passReasonText = GnomePassReason;
        staleSweep = CloseGnomeStaleSessions;
    } else if (desktop == DesktopKind::Kde) {
        passReasonText = KdePassReason;
    }
    // Where Qt draws on its Wayland plugin, the compositor may give a new
    // window of the program the keyboard and put it over the desktop's
    // approval dialog, whatever the window asks for (GNOME; KDE Plasma 6.7
    // when the dialog was there first), and Wayland lets no window stay
    // below another: the program shows no new window while the dialog
    // waits there.
    if (QGuiApplication::platformName() == QLatin1String("wayland"))
        services->setHotkeyWaitWindowAllowed(false);
    auto hotkeys = std::make_unique<PortalHotkeys>(
        std::string(kApplicationId), [session](int id) { session->deliverHotkey(id); },
        std::move(desktopHeld), std::move(passReasonText), std::move(staleSweep), SessionCompositor(),
        ProgramForBindings());
    // KWin and Mutter switch the layout on the pair of the desktop's
    // switch, and the portal never delivers a combination that holds both
    // of its keys.
    if (desktop == DesktopKind::Kde)
        hotkeys->setLayoutSwitch(KdeLayoutSwitchNow);
    else if (desktop == DesktopKind::Gnome)
        hotkeys->setLayoutSwitch(GnomeLayoutSwitchNow);
    services->setHotkeys(std::move(hotkeys));
    return services;
}

} // namespace
#endif

// The one place that composes the session's services.
SystemServices::SystemServices() : SystemServices(CurrentSession()) {}

SystemServices::SystemServices(const SessionFacts& facts) : m_backend(ChooseHotkeyBackend(facts))
{
#ifdef _WIN32
    auto win32 = std::make_unique<Win32Services>();
    m_setMainWindow = [backend = win32.get()](QWidget* window) { backend->setMainWindow(window); };
    m_ownWindow = [backend = win32.get()](QWidget& window) { backend->ownWindow(window); };
    m_services = std::move(win32);
#else
    // One copy of the program per user binds hotkeys; its lock is kept
    // apart for each X display.
    m_copy = std::make_unique<UserCopy>(Environment("DISPLAY"));
    std::unique_ptr<LinuxServices> session;
    if (m_backend == HotkeyBackend::Portal)
        session = WaylandSession(ChooseDesktop(facts), m_copy->first());
    else
        // The window manager's own combinations are refused as held.
        session = std::make_unique<DesktopX11Services>(
            [] { return WindowManagerHeldCombinations(X11Display::OfQt()); });
    if (!m_copy->first())
        session->refuseHotkeys(kSecondCopyRefusalText);
    m_copy->setPressHandler([services = session.get()](int id) { return services->takePress(id); });
    m_services = std::move(session);
#endif
}

SystemServices::~SystemServices() = default;

bool SystemServices::firstCopy() const
{
#ifdef _WIN32
    return true;
#else
    return m_copy->first();
#endif
}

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
