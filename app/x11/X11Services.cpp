#include "app/x11/X11Services.h"

#include "app/QtMessageBox.h"
#include "app/x11/PlatformText.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <QUrl>

#include <xcb/xcb.h>
// xkb.h names a field "explicit", a C++ keyword.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <memory>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <linux/cdrom.h>
#include <spawn.h>
#include <strings.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace plivona {

namespace {

constexpr std::uint16_t kShiftMask = XCB_MOD_MASK_SHIFT;
constexpr std::uint16_t kLockMask = XCB_MOD_MASK_LOCK;
constexpr std::uint16_t kControlMask = XCB_MOD_MASK_CONTROL;
constexpr std::uint16_t kMod1Mask = XCB_MOD_MASK_1;

// The keysyms a virtual-key code of the key table stands for; empty for any
// other code.  Enter also covers the keypad's Enter, which Windows reports
// as the same virtual key.
std::vector<std::uint32_t> KeysymsForVk(int vk)
{
    if (vk >= 'A' && vk <= 'Z')
        return {static_cast<std::uint32_t>(XK_a + (vk - 'A')),
                static_cast<std::uint32_t>(XK_A + (vk - 'A'))};
    if (vk >= 112 && vk <= 123) // F1..F12
        return {static_cast<std::uint32_t>(XK_F1 + (vk - 112))};
    switch (vk) {
    case 13:
        return {XK_Return, XK_KP_Enter};
    case 27:
        return {XK_Escape};
    case 16:
        return {XK_Shift_L};
    case 17:
        return {XK_Control_L};
    case 18:
        return {XK_Alt_L};
    default:
        return {};
    }
}

template <typename T>
struct FreeDeleter {
    void operator()(T* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter<T>>;

} // namespace

X11Services::X11Services(QObject* parent)
    : QObject(parent)
{
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
            Display* display = x11->display();
            xcb_connection_t* conn = x11->connection();
            if (display && conn && !xcb_connection_has_error(conn)) {
                m_conn = conn;
                m_root = static_cast<std::uint32_t>(XDefaultRootWindow(display));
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
    readKeyboardMap();
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11Services::~X11Services()
{
    // Without the application, Qt's connection is gone and our grabs with it.
    if (!m_conn || !QCoreApplication::instance())
        return;
    QCoreApplication::instance()->removeNativeEventFilter(this);
    for (const HotKey& hk : m_hotkeys)
        ungrab(hk.grabs);
    m_hotkeys.clear();
    xcb_flush(m_conn);
}

// --- keyboard map -----------------------------------------------------------

void X11Services::readKeyboardMap()
{
    const xcb_setup_t* setup = xcb_get_setup(m_conn);
    const std::uint8_t minKeycode = setup->min_keycode;
    const std::uint8_t count = static_cast<std::uint8_t>(setup->max_keycode - minKeycode + 1);
    const auto mapCookie = xcb_get_keyboard_mapping(m_conn, minKeycode, count);
    const auto modCookie = xcb_get_modifier_mapping(m_conn);

    KeyboardMap map;
    map.minKeycode = minKeycode;
    if (Reply<xcb_get_keyboard_mapping_reply_t> reply{
            xcb_get_keyboard_mapping_reply(m_conn, mapCookie, nullptr)}) {
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply.get());
        const int n = xcb_get_keyboard_mapping_keysyms_length(reply.get());
        map.perKeycode = reply->keysyms_per_keycode;
        map.keysyms.assign(syms, syms + n);
    }

    if (Reply<xcb_get_modifier_mapping_reply_t> reply{
            xcb_get_modifier_mapping_reply(m_conn, modCookie, nullptr)}) {
        const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(reply.get());
        const int perMod = reply->keycodes_per_modifier;
        for (int mod = 0; mod < 8; ++mod) {
            for (int k = 0; k < perMod; ++k) {
                const xcb_keycode_t code = codes[mod * perMod + k];
                if (code < map.minKeycode || map.perKeycode == 0)
                    continue;
                const std::size_t row = static_cast<std::size_t>(code - map.minKeycode) * map.perKeycode;
                for (std::size_t col = 0; col < map.perKeycode && row + col < map.keysyms.size();
                     ++col) {
                    const std::uint32_t sym = map.keysyms[row + col];
                    const auto bit = static_cast<std::uint16_t>(1u << mod);
                    if (sym == XK_Num_Lock)
                        map.numLockMask |= bit;
                    else if (sym == XK_Scroll_Lock)
                        map.scrollLockMask |= bit;
                    else if ((sym == XK_Alt_L || sym == XK_Alt_R) && mod >= 3)
                        map.altMask |= bit;
                }
            }
        }
    }
    if (map.altMask == 0)
        map.altMask = kMod1Mask;
    m_map = std::move(map);
}

std::vector<std::uint8_t> X11Services::keycodesFor(int vk) const
{
    const std::vector<std::uint32_t> wanted = KeysymsForVk(vk);
    std::vector<std::uint8_t> codes;
    if (wanted.empty() || m_map.perKeycode == 0)
        return codes;
    const std::size_t rows = m_map.keysyms.size() / m_map.perKeycode;
    for (std::size_t r = 0; r < rows; ++r) {
        const unsigned code = m_map.minKeycode + r;
        if (code == 0 || code > 255) // 0 would be AnyKey: the whole keyboard
            continue;
        for (std::size_t col = 0; col < m_map.perKeycode; ++col) {
            const std::uint32_t sym = m_map.keysyms[r * m_map.perKeycode + col];
            if (sym != XCB_NO_SYMBOL
                && std::find(wanted.begin(), wanted.end(), sym) != wanted.end()) {
                codes.push_back(static_cast<std::uint8_t>(code));
                break;
            }
        }
    }
    return codes;
}

std::uint16_t X11Services::lockBits() const
{
    return kLockMask | m_map.numLockMask | m_map.scrollLockMask;
}

std::vector<std::uint16_t> X11Services::lockVariants() const
{
    std::vector<std::uint16_t> variants;
    for (unsigned i = 0; i < 8; ++i) {
        std::uint16_t m = 0;
        if (i & 1)
            m |= kLockMask;
        if (i & 2)
            m |= m_map.numLockMask;
        if (i & 4)
            m |= m_map.scrollLockMask;
        if (std::find(variants.begin(), variants.end(), m) == variants.end())
            variants.push_back(m);
    }
    return variants;
}

// --- grabs ------------------------------------------------------------------

bool X11Services::grabAll(const std::vector<std::uint8_t>& keycodes, std::uint16_t xModifiers,
                          std::vector<Grab>& taken)
{
    const std::vector<std::uint16_t> variants = lockVariants();
    std::vector<std::pair<Grab, xcb_void_cookie_t>> sent;
    sent.reserve(keycodes.size() * variants.size());
    for (std::uint8_t code : keycodes) {
        for (std::uint16_t lock : variants) {
            if (lock & xModifiers)
                continue; // a lock bit that is also one of the combination's modifiers
            const Grab g{code, static_cast<std::uint16_t>(xModifiers | lock)};
            sent.emplace_back(g, xcb_grab_key_checked(m_conn, 0, m_root, g.modifiers, g.keycode,
                                                      XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        }
    }
    // The checks share one round trip: the first waits for the server, the
    // others find their answers already read.
    bool ok = true;
    std::vector<Grab> mine;
    for (const auto& [grab, cookie] : sent) {
        if (xcb_generic_error_t* error = xcb_request_check(m_conn, cookie)) {
            ok = false; // BadAccess: another client holds this variant
            std::free(error);
        } else {
            mine.push_back(grab);
        }
    }
    if (!ok) {
        ungrab(mine);
        xcb_flush(m_conn);
        return false;
    }
    taken.insert(taken.end(), mine.begin(), mine.end());
    return true;
}

void X11Services::ungrab(const std::vector<Grab>& grabs)
{
    for (const Grab& g : grabs)
        xcb_ungrab_key(m_conn, g.keycode, m_root, g.modifiers);
}

bool X11Services::registerHotKey(int id, unsigned modifiers, int vk)
{
    if (modifiers > 7 || KeysymsForVk(vk).empty() || !m_conn)
        return false;
    std::uint16_t xModifiers = 0;
    if (modifiers & MOD_ALT)
        xModifiers |= m_map.altMask;
    if (modifiers & MOD_CONTROL)
        xModifiers |= kControlMask;
    if (modifiers & MOD_SHIFT)
        xModifiers |= kShiftMask;

    const std::vector<std::uint8_t> keycodes = keycodesFor(vk);
    if (keycodes.empty())
        return false;
    // X lets one client grab the same combination twice: our own table
    // refuses what another id of ours already holds.
    for (const HotKey& hk : m_hotkeys) {
        if (hk.modifiers == modifiers && hk.vk == vk)
            return false;
        if (hk.xModifiers == xModifiers) {
            for (std::uint8_t code : keycodes) {
                if (std::find(hk.keycodes.begin(), hk.keycodes.end(), code) != hk.keycodes.end())
                    return false;
            }
        }
    }

    std::vector<Grab> taken;
    if (!grabAll(keycodes, xModifiers, taken))
        return false;
    m_hotkeys.push_back(HotKey{id, modifiers, vk, xModifiers, keycodes, std::move(taken)});
    return true;
}

void X11Services::unregisterHotKey(int id)
{
    if (!m_conn)
        return;
    bool any = false;
    for (auto it = m_hotkeys.begin(); it != m_hotkeys.end();) {
        if (it->id == id) {
            ungrab(it->grabs);
            it = m_hotkeys.erase(it);
            any = true;
        } else {
            ++it;
        }
    }
    if (any)
        xcb_flush(m_conn);
}

std::vector<std::uint8_t> X11Services::grabbedKeycodes(int id) const
{
    std::vector<std::uint8_t> codes;
    for (const HotKey& hk : m_hotkeys) {
        if (hk.id != id)
            continue;
        for (const Grab& g : hk.grabs) {
            if (std::find(codes.begin(), codes.end(), g.keycode) == codes.end())
                codes.push_back(g.keycode);
        }
    }
    std::sort(codes.begin(), codes.end());
    return codes;
}

// The keyboard mapping or the modifier mapping changed (xmodmap, setxkbmap,
// a new keyboard): keys may sit on other keycodes now, and the lock
// modifiers may have moved.  Grab everything anew where it now is.
void X11Services::keyboardChanged()
{
    readKeyboardMap();
    const std::vector<std::uint16_t> variants = lockVariants();
    bool changed = false;
    for (const HotKey& hk : m_hotkeys) {
        std::vector<Grab> wanted;
        for (std::uint8_t code : keycodesFor(hk.vk)) {
            for (std::uint16_t lock : variants) {
                if (!(lock & hk.xModifiers))
                    wanted.push_back(Grab{code, static_cast<std::uint16_t>(hk.xModifiers | lock)});
            }
        }
        if (wanted != hk.grabs) {
            changed = true;
            break;
        }
    }
    if (!changed)
        return;

    for (HotKey& hk : m_hotkeys) {
        ungrab(hk.grabs);
        hk.grabs.clear();
    }
    for (HotKey& hk : m_hotkeys) {
        hk.keycodes = keycodesFor(hk.vk);
        // Each keycode on its own, so that one taken by another program does
        // not cost the combination its other keys.
        for (std::uint8_t code : hk.keycodes) {
            if (!grabAll({code}, hk.xModifiers, hk.grabs))
                qWarning("Plivona: hotkey %d: keycode %u is held by another program", hk.id, code);
        }
    }
    xcb_flush(m_conn);
}

bool X11Services::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (!m_conn || eventType != "xcb_generic_event_t")
        return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    const std::uint8_t type = event->response_type & 0x7F;

    if (type == XCB_KEY_PRESS) {
        auto* press = reinterpret_cast<xcb_key_press_event_t*>(event);
        if (press->event != m_root)
            return false;
        const std::uint16_t state = press->state & 0xFF & ~lockBits();
        for (const HotKey& hk : m_hotkeys) {
            if (hk.xModifiers != state)
                continue;
            const bool ours = std::any_of(hk.grabs.begin(), hk.grabs.end(), [&](const Grab& g) {
                return g.keycode == press->detail;
            });
            if (ours) {
                // Posted like the system's own notice, so that a message box's
                // loop takes (and drops) it while the box is open.
                const int id = hk.id;
                QMetaObject::invokeMethod(this, [this, id] { deliverHotkey(id); },
                                          Qt::QueuedConnection);
                return true;
            }
        }
        return false;
    }
    if (type == XCB_MAPPING_NOTIFY) {
        auto* notify = reinterpret_cast<xcb_mapping_notify_event_t*>(event);
        if (notify->request != XCB_MAPPING_POINTER)
            keyboardChanged();
        return false;
    }
    if (m_xkbPresent && type == m_xkbFirstEvent) {
        const std::uint8_t xkbType = event->pad0;
        if (xkbType == XCB_XKB_MAP_NOTIFY || xkbType == XCB_XKB_NEW_KEYBOARD_NOTIFY)
            keyboardChanged();
    }
    return false;
}

// --- shell ------------------------------------------------------------------

// The show state has no meaning for programs started here, and "open" is the
// default action: both are taken as given.
void X11Services::shellOpen(const std::string& target, const std::string& /*verb*/,
                            int /*showCmd*/)
{
    if (target.empty())
        return;
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)
        && ::access(target.c_str(), X_OK) == 0) {
        spawnDetached(target);
        return;
    }
    QUrl url;
    if (HasUrlScheme(target)) {
        if (strncasecmp(target.c_str(), "mailto:", 7) == 0)
            url = QUrl(QString::fromUtf8(EncodeMailtoLink(target)), QUrl::TolerantMode);
        else
            url = QUrl(QString::fromUtf8(target), QUrl::TolerantMode);
    } else {
        url = QUrl::fromLocalFile(QFileInfo(QString::fromUtf8(target)).absoluteFilePath());
    }
    QDesktopServices::openUrl(url);
}

// Starts a program with no arguments in our current directory, in a session
// of its own, without waiting for it.  posix_spawn (vfork underneath) keeps
// the start quick however large this process is.
void X11Services::spawnDetached(const std::string& path)
{
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    // Dispositions set to "ignore" would survive the exec.
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int sig : {SIGPIPE, SIGHUP, SIGINT, SIGQUIT, SIGCHLD, SIGTERM, SIGTTIN, SIGTTOU, SIGTSTP,
                    SIGUSR1, SIGUSR2, SIGALRM})
        sigaddset(&defaults, sig);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr,
                             POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    posix_spawn_file_actions_addclosefrom_np(&actions, 3); // only stdin, stdout, stderr pass
#endif

    std::string arg0 = path;
    char* argv[] = {arg0.data(), nullptr};
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, path.c_str(), &actions, &attr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (rc != 0)
        return; // nothing is shown when the start fails

    // Reap the child when it ends: through a pidfd where the kernel has one,
    // otherwise by looking now and then.
#ifdef SYS_pidfd_open
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (pidfd >= 0) {
        auto* notifier = new QSocketNotifier(pidfd, QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [notifier, pid, pidfd] {
            notifier->setEnabled(false);
            ::waitpid(pid, nullptr, WNOHANG);
            ::close(pidfd);
            notifier->deleteLater();
        });
        return;
    }
#endif
    m_children.push_back(pid);
    if (!m_reapTimer) {
        m_reapTimer = new QTimer(this);
        m_reapTimer->setInterval(1000);
        connect(m_reapTimer, &QTimer::timeout, this, &X11Services::reapChildren);
    }
    m_reapTimer->start();
}

void X11Services::reapChildren()
{
    m_children.erase(std::remove_if(m_children.begin(), m_children.end(),
                                    [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; }),
                     m_children.end());
    if (m_children.empty() && m_reapTimer)
        m_reapTimer->stop();
}

void X11Services::showMessageBox(const std::string& text, const std::string& caption,
                                 BoxIcon icon, BoxOwner owner)
{
    ShowQtMessageBox(text, caption, icon, owner);
}

// --- standard commands --------------------------------------------------------

// The keyboard layouts are XKB's groups: lock the group before the current
// one (HKL_PREV), or after it (1, HKL_NEXT), wrapping round.
void X11Services::activateKeyboardLayout(int hkl, unsigned /*flags*/)
{
    if (!m_conn || !m_xkbPresent || (hkl != HKL_PREV && hkl != 1))
        return;
    const auto stateCookie = xcb_xkb_get_state(m_conn, XCB_XKB_ID_USE_CORE_KBD);
    const auto controlsCookie = xcb_xkb_get_controls(m_conn, XCB_XKB_ID_USE_CORE_KBD);
    Reply<xcb_xkb_get_state_reply_t> state{xcb_xkb_get_state_reply(m_conn, stateCookie, nullptr)};
    Reply<xcb_xkb_get_controls_reply_t> controls{
        xcb_xkb_get_controls_reply(m_conn, controlsCookie, nullptr)};
    if (!state || !controls || controls->numGroups == 0)
        return;
    const int groups = controls->numGroups;
    const int step = hkl == HKL_PREV ? groups - 1 : 1;
    const auto next = static_cast<std::uint8_t>((state->group + step) % groups);
    xcb_xkb_latch_lock_state(m_conn, XCB_XKB_ID_USE_CORE_KBD, 0, 0, 1, next, 0, 0, 0);
    xcb_flush(m_conn);
}

void X11Services::startScreenSaver()
{
    if (!m_conn)
        return;
    xcb_force_screen_saver(m_conn, XCB_SCREEN_SAVER_ACTIVE);
    xcb_flush(m_conn);
}

// Linux has no privilege to switch on: logind decides when asked.
void X11Services::enableShutdownPrivilege(const std::string& /*privilegeName*/) {}

// Asks logind for an ordinary power-off (or reboot); the other programs are
// asked to end as usual, never forced.  The answer is not awaited.
void X11Services::exitWindows(unsigned flags)
{
    constexpr unsigned kReboot = 0x02;
    constexpr unsigned kPowerOff = 0x08;
    QString method;
    if (flags & (EWX_SHUTDOWN | kPowerOff))
        method = QStringLiteral("PowerOff");
    else if (flags & kReboot)
        method = QStringLiteral("Reboot");
    else
        return; // logging off has no counterpart here
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), method);
    call << false; // not interactive
    QDBusConnection bus = QDBusConnection::systemBus();
    if (bus.isConnected())
        bus.send(call); // the answer is dropped unread
}

// The CD tray through the kernel's CD-ROM requests; the strings are the
// media-control commands the program sends.  Failures stay silent.
void X11Services::mciSendString(const std::string& command)
{
    unsigned long request = 0;
    if (strcasecmp(command.c_str(), "Set cdaudio door open wait") == 0)
        request = CDROMEJECT;
    else if (strcasecmp(command.c_str(), "Set cdaudio door closed wait") == 0)
        request = CDROMCLOSETRAY;
    else
        return;
    int fd = ::open("/dev/cdrom", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        fd = ::open("/dev/sr0", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    (void)::ioctl(fd, request, 0);
    ::close(fd);
}

// The window manager's "show the desktop" (EWMH _NET_SHOWING_DESKTOP); the
// shell command file is what Windows would open for the same effect.
void X11Services::showDesktop(const std::string& /*shellCommandFile*/)
{
    if (!m_conn)
        return;
    static constexpr char kName[] = "_NET_SHOWING_DESKTOP";
    Reply<xcb_intern_atom_reply_t> atom{xcb_intern_atom_reply(
        m_conn, xcb_intern_atom(m_conn, 0, sizeof kName - 1, kName), nullptr)};
    if (!atom)
        return;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = m_root;
    event.type = atom->atom;
    event.data.data32[0] = 1;
    xcb_send_event(m_conn, 0, m_root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(m_conn);
}

// --- system -------------------------------------------------------------------

// The running kernel's version in the layout of Windows' GetVersion: major in
// the low byte, minor in the next, the patch level as the build in the high
// word.
std::uint32_t X11Services::systemVersion()
{
    struct utsname name {};
    if (::uname(&name) != 0)
        return 0;
    return EncodeKernelVersion(name.release);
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
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = m_root;
    event.type = atom->atom;
    event.data.data32[0] = 0;
    xcb_send_event(m_conn, 0, m_root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(m_conn);
    return true;
}

} // namespace plivona
