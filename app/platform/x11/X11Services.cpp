#include "app/platform/x11/X11Services.h"

#include "app/platform/linux/LinuxCommands.h"
#include "app/platform/linux/OpenRules.h"
#include "app/platform/linux/PlatformText.h"
#include "app/platform/linux/ProgramStarter.h"
#include "app/platform/qt/QtMessageBox.h"
#include "app/platform/x11/KeyGrabs.h"
#include "app/platform/portal/PortalShortcuts.h"
#include "app/platform/x11/XcbReply.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTimer>
#include <QUrl>

#include <xcb/xcb.h>
// xkb.h names a field "explicit", a C++ keyword.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#include <X11/Xlib.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <strings.h>

namespace plivona {

X11Services::X11Services(QObject* parent)
    : QObject(parent)
    , m_starter(new ProgramStarter(this))
{
    int screen = 0;
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
            Display* display = x11->display();
            xcb_connection_t* conn = x11->connection();
            if (display && conn && !xcb_connection_has_error(conn)) {
                m_conn = conn;
                m_root = static_cast<std::uint32_t>(XDefaultRootWindow(display));
                screen = XDefaultScreen(display);
            }
        }
    }
    if (!m_conn)
        return;

    // Qt has already set up XKB on its connection and asked for its map and
    // new-keyboard notices; only its event base is needed here.
    if (const xcb_query_extension_reply_t* xkb = xcb_get_extension_data(m_conn, &xcb_xkb_id)) {
        m_xkbPresent = xkb->present;
        m_xkbFirstEvent = xkb->first_event;
    }
    m_grabs = std::make_unique<KeyGrabs>(m_conn, m_root);
    watchTrayHost(screen);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

// The tray host owns the selection _NET_SYSTEM_TRAY_S<screen>: it is gone when
// the owner's window is destroyed, and a new one announces itself with a
// MANAGER message to the root window (which Qt listens for on this
// connection).
void X11Services::watchTrayHost(int screen)
{
    const std::string selection = "_NET_SYSTEM_TRAY_S" + std::to_string(screen);
    const auto intern = [this](const std::string& name) -> std::uint32_t {
        Reply<xcb_intern_atom_reply_t> atom{xcb_intern_atom_reply(
            m_conn, xcb_intern_atom(m_conn, 0, static_cast<std::uint16_t>(name.size()), name.data()),
            nullptr)};
        return atom ? atom->atom : 0;
    };
    m_traySelection = intern(selection);
    m_managerAtom = intern("MANAGER");
    if (!m_traySelection)
        return;
    Reply<xcb_get_selection_owner_reply_t> owner{xcb_get_selection_owner_reply(
        m_conn, xcb_get_selection_owner(m_conn, m_traySelection), nullptr)};
    if (owner)
        followTrayOwner(owner->owner);
}

void X11Services::followTrayOwner(std::uint32_t window)
{
    m_trayOwner = window;
    if (!window)
        return;
    // The same mask Qt's own tray tracker asks for on this connection.
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_conn, window, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(m_conn);
}

X11Services::~X11Services()
{
    // Without the application, Qt's connection is gone and our grabs with it.
    if (!m_conn || !QCoreApplication::instance()) {
        if (m_grabs)
            m_grabs->forget();
        return;
    }
    QCoreApplication::instance()->removeNativeEventFilter(this);
    m_grabs.reset();
}

// --- hotkeys ------------------------------------------------------------------

bool X11Services::registerHotKey(int id, unsigned modifiers, int vk)
{
    if (m_portal)
        return m_portal->bind({{id, modifiers, vk}}).front();
    return m_grabs && m_grabs->add(id, modifiers, vk);
}

std::vector<bool> X11Services::registerHotKeys(const std::vector<HotKeyRequest>& requests)
{
    if (m_portal)
        return m_portal->bind(requests);
    return Services::registerHotKeys(requests);
}

void X11Services::unregisterHotKey(int id)
{
    if (m_portal)
        m_portal->remove(id);
    if (m_grabs)
        m_grabs->remove(id);
}

void X11Services::refuseHotkeys(std::string reason)
{
    m_refusal = std::move(reason);
    m_grabs.reset();
    m_portal.reset();
}

void X11Services::usePortal(const std::string& appId)
{
    m_wayland = true;
    m_grabs.reset();
    auto portal = std::make_unique<PortalShortcuts>(QDBusConnection::sessionBus(),
                                                    QString::fromStdString(appId),
                                                    [this](int id) { deliverHotkey(id); });
    if (!portal->unavailableReason().empty()) {
        refuseHotkeys(portal->unavailableReason());
        return;
    }
    m_portal = std::move(portal);
}

std::vector<std::uint8_t> X11Services::grabbedKeycodes(int id) const
{
    return m_grabs ? m_grabs->grabbedKeycodes(id) : std::vector<std::uint8_t>{};
}

std::vector<std::uint16_t> X11Services::grabbedModifiers(int id) const
{
    return m_grabs ? m_grabs->grabbedModifiers(id) : std::vector<std::uint16_t>{};
}

bool X11Services::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (!m_grabs || eventType != "xcb_generic_event_t")
        return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    const std::uint8_t type = event->response_type & 0x7F;

    if (type == XCB_KEY_PRESS) {
        // Our grabs send presses to the root window; while a window of ours
        // holds the keyboard itself (an open drop-down list), the press comes
        // to that window instead, and it is still a hotkey.
        auto* press = reinterpret_cast<xcb_key_press_event_t*>(event);
        const std::optional<int> id = m_grabs->match(press->detail, press->state);
        if (!id)
            return false;
        // Posted like the system's own notice, so that a message box's loop
        // takes (and drops) it while the box is open.
        QMetaObject::invokeMethod(this, [this, id = *id] { deliverHotkey(id); },
                                  Qt::QueuedConnection);
        return true;
    }
    if (type == XCB_DESTROY_NOTIFY && m_trayOwner) {
        auto* destroyed = reinterpret_cast<xcb_destroy_notify_event_t*>(event);
        if (destroyed->window == m_trayOwner) {
            m_trayOwner = 0;
            QMetaObject::invokeMethod(this, [this] { deliverTrayChange(false); }, Qt::QueuedConnection);
        }
        return false;
    }
    if (type == XCB_CLIENT_MESSAGE && m_traySelection) {
        auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
        if (message->type == m_managerAtom && message->format == 32 &&
            message->data.data32[1] == m_traySelection && message->data.data32[2] != m_trayOwner) {
            followTrayOwner(message->data.data32[2]);
            QMetaObject::invokeMethod(this, [this] { deliverTrayChange(true); }, Qt::QueuedConnection);
        }
        return false;
    }
    if (type == XCB_MAPPING_NOTIFY) {
        auto* notify = reinterpret_cast<xcb_mapping_notify_event_t*>(event);
        if (notify->request != XCB_MAPPING_POINTER)
            m_grabs->keyboardChanged();
        return false;
    }
    if (m_xkbPresent && type == m_xkbFirstEvent) {
        const std::uint8_t xkbType = event->pad0;
        if (xkbType == XCB_XKB_MAP_NOTIFY || xkbType == XCB_XKB_NEW_KEYBOARD_NOTIFY)
            m_grabs->keyboardChanged();
    }
    return false;
}

// --- shell ------------------------------------------------------------------

// The show state has no meaning for programs started here, and "open" is the
// default action: both are taken as given.
void X11Services::shellOpen(const std::string& target, const std::string& /*verb*/,
                            int /*showCmd*/)
{
    QUrl url;
    switch (ChooseOpenWay(target, InspectTarget(target))) {
    case OpenWay::Nothing:
        return;
    case OpenWay::StartProgram:
        m_starter->start(target);
        return;
    case OpenWay::OpenLink:
        if (strncasecmp(target.c_str(), "mailto:", 7) == 0)
            url = QUrl(QString::fromUtf8(EncodeMailtoLink(target)), QUrl::TolerantMode);
        else
            url = QUrl(QString::fromUtf8(target), QUrl::TolerantMode);
        break;
    case OpenWay::OpenWebAddress:
        url = QUrl(QString::fromUtf8(WebAddressFor(target)), QUrl::TolerantMode);
        break;
    case OpenWay::OpenLocalFile:
        url = QUrl::fromLocalFile(QFileInfo(QString::fromUtf8(target)).absoluteFilePath());
        break;
    }
    QDesktopServices::openUrl(url);
}

void X11Services::showMessageBox(const std::string& text, const std::string& caption,
                                 BoxIcon icon, BoxOwner owner)
{
    ShowQtMessageBox(text, caption, icon, owner);
}

// --- standard commands --------------------------------------------------------

// The keyboard layouts are XKB's groups: lock the group before the current
// one (kHklPrev), or after it (1), wrapping round.
void X11Services::activateKeyboardLayout(int hkl, unsigned /*flags*/)
{
    // On Wayland an XKB request reaches the X11 windows only.
    if (m_wayland) {
        if (hkl == kHklPrev || hkl == 1)
            AskDesktopLayoutSwitch(hkl == kHklPrev);
        return;
    }
    if (!m_conn || !m_xkbPresent || (hkl != kHklPrev && hkl != 1))
        return;
    const auto stateCookie = xcb_xkb_get_state(m_conn, XCB_XKB_ID_USE_CORE_KBD);
    const auto controlsCookie = xcb_xkb_get_controls(m_conn, XCB_XKB_ID_USE_CORE_KBD);
    Reply<xcb_xkb_get_state_reply_t> state{xcb_xkb_get_state_reply(m_conn, stateCookie, nullptr)};
    Reply<xcb_xkb_get_controls_reply_t> controls{
        xcb_xkb_get_controls_reply(m_conn, controlsCookie, nullptr)};
    if (!state || !controls || controls->numGroups == 0)
        return;
    const int groups = controls->numGroups;
    const int step = hkl == kHklPrev ? groups - 1 : 1;
    const auto next = static_cast<std::uint8_t>((state->group + step) % groups);
    xcb_xkb_latch_lock_state(m_conn, XCB_XKB_ID_USE_CORE_KBD, 0, 0, 1, next, 0, 0, 0);
    xcb_flush(m_conn);
}

// The screen saver ends at the first input, and the release of the hotkey's
// own keys is input: wait until every key is up (looking every few
// milliseconds, never blocking the loop, at most kKeyWaitMs), then ask the
// desktop's own saver, and when no service answers, the X server's.
void X11Services::startScreenSaver()
{
    if (!m_conn)
        return;
    if (!m_saverTimer) {
        m_saverTimer = new QTimer(this);
        m_saverTimer->setInterval(kKeyPollMs);
        connect(m_saverTimer, &QTimer::timeout, this, &X11Services::startScreenSaverWhenKeysUp);
    }
    if (m_saverTimer->isActive())
        return; // a press already waits for its keys
    m_saverWait.start();
    m_saverTimer->start();
    startScreenSaverWhenKeysUp();
}

void X11Services::startScreenSaverWhenKeysUp()
{
    if (anyKeyDown() && m_saverWait.elapsed() < kKeyWaitMs)
        return;
    m_saverTimer->stop();
    AskDesktopScreenSaver(this, [this](bool started) {
        if (started || !m_conn)
            return;
        xcb_force_screen_saver(m_conn, XCB_SCREEN_SAVER_ACTIVE);
        xcb_flush(m_conn);
    });
}

bool X11Services::anyKeyDown() const
{
    Reply<xcb_query_keymap_reply_t> keymap{
        xcb_query_keymap_reply(m_conn, xcb_query_keymap(m_conn), nullptr)};
    if (!keymap)
        return false;
    return std::any_of(std::begin(keymap->keys), std::end(keymap->keys),
                       [](std::uint8_t bits) { return bits != 0; });
}

// Linux has no privilege to switch on: logind decides when asked.
void X11Services::enableShutdownPrivilege(const std::string& /*privilegeName*/) {}

void X11Services::exitWindows(unsigned flags)
{
    RequestSystemExit(flags);
}

void X11Services::mciSendString(const std::string& command)
{
    SendCdCommand(command);
}

// The window manager's "show the desktop" (EWMH _NET_SHOWING_DESKTOP); the
// shell command file is what Windows would open for the same effect.
void X11Services::showDesktop(const std::string& /*shellCommandFile*/)
{
    if (m_wayland) {
        AskDesktopShowDesktop();
        return;
    }
    if (!m_conn)
        return;
    static constexpr char kName[] = "_NET_SHOWING_DESKTOP";
    Reply<xcb_intern_atom_reply_t> atom{xcb_intern_atom_reply(
        m_conn, xcb_intern_atom(m_conn, 0, sizeof kName - 1, kName), nullptr)};
    if (!atom)
        return;
    sendShowingDesktop(atom->atom, true);
}

// Asks the window manager to enter (or leave) its "show the desktop" mode.
void X11Services::sendShowingDesktop(std::uint32_t atom, bool on)
{
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = m_root;
    event.type = atom;
    event.data.data32[0] = on ? 1 : 0;
    xcb_send_event(m_conn, 0, m_root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(m_conn);
}

// --- system -------------------------------------------------------------------

std::uint32_t X11Services::systemVersion()
{
    return KernelVersion();
}

// --- leaving "show the desktop" ----------------------------------------------

// The window manager keeps the windows it took off the screen for "show the
// desktop" unmapped until the mode ends: end it, when it is on, before the
// editor comes back.
bool X11Services::leaveShowDesktop()
{
    if (!m_conn)
        return false;
    static constexpr char kName[] = "_NET_SHOWING_DESKTOP";
    Reply<xcb_intern_atom_reply_t> atom{xcb_intern_atom_reply(
        m_conn, xcb_intern_atom(m_conn, 1, sizeof kName - 1, kName), nullptr)};
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return false; // no window manager has ever offered the mode
    Reply<xcb_get_property_reply_t> state{xcb_get_property_reply(
        m_conn, xcb_get_property(m_conn, 0, m_root, atom->atom, XCB_ATOM_CARDINAL, 0, 1), nullptr)};
    if (!state || xcb_get_property_value_length(state.get()) < 4 ||
        *static_cast<const std::uint32_t*>(xcb_get_property_value(state.get())) == 0)
        return false;
    sendShowingDesktop(atom->atom, false);
    return true;
}

// --- showing a window again ----------------------------------------------------

// A window manager maps a window in the initial state its WM_HINTS name.  Qt
// names the iconic state when it minimises a window and the normal one only
// when it restores it itself, so after the window manager restored it (the
// taskbar, Alt+Tab) the next map would minimise it again.  The hint is
// rewritten here on the same connection, ahead of the map.
void X11Services::prepareNormalShow(std::uintptr_t window)
{
    if (!m_conn || !window)
        return;
    // WM_HINTS: flags, input, initial_state, then six more fields.
    constexpr std::uint32_t kFieldCount = 9;
    constexpr std::uint32_t kStateHint = 1u << 1;
    constexpr std::uint32_t kNormalState = 1;
    const auto id = static_cast<xcb_window_t>(window);
    Reply<xcb_get_property_reply_t> reply{xcb_get_property_reply(
        m_conn, xcb_get_property(m_conn, 0, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, kFieldCount),
        nullptr)};
    if (!reply || reply->format != 32)
        return;
    const auto count = std::min<std::uint32_t>(
        kFieldCount, static_cast<std::uint32_t>(xcb_get_property_value_length(reply.get())) / 4);
    if (count < 3)
        return;
    std::uint32_t hints[kFieldCount] = {};
    std::copy_n(static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get())), count, hints);
    if (!(hints[0] & kStateHint) || hints[2] == kNormalState)
        return;
    hints[2] = kNormalState;
    xcb_change_property(m_conn, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32,
                        count, hints);
    xcb_flush(m_conn);
}

} // namespace plivona
