#include "app/platform/x11/X11Hotkeys.h"

#include "app/platform/x11/KeyGrabs.h"

#include <QCoreApplication>

#include <xcb/xcb.h>
// xkb.h names a field "explicit", a C++ keyword.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

namespace plivona {

X11Hotkeys::X11Hotkeys(const X11Display& display, std::function<void(int)> pressed)
    : m_display(display), m_pressed(std::move(pressed))
{
    if (!m_display.conn)
        return;
    m_grabs = std::make_unique<KeyGrabs>(m_display.conn, m_display.root);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11Hotkeys::~X11Hotkeys()
{
    // Without the application, Qt's connection is gone and our grabs with it.
    if (!m_display.conn || !QCoreApplication::instance()) {
        if (m_grabs)
            m_grabs->forget();
        return;
    }
    QCoreApplication::instance()->removeNativeEventFilter(this);
    m_grabs.reset();
}

bool X11Hotkeys::add(int id, unsigned modifiers, int vk)
{
    if (!m_grabs)
        return false;
    if (m_grabs->add(id, modifiers, vk))
        return true;
    m_passRefusedForSwitch = m_passRefusedForSwitch || m_grabs->lastRefusedForSwitch();
    return false;
}

std::vector<bool> X11Hotkeys::addAll(const std::vector<Services::HotKeyRequest>& requests)
{
    m_passRefusedForSwitch = false;
    return SessionHotkeys::addAll(requests);
}

std::string X11Hotkeys::passReason() const
{
    if (!m_grabs || !m_passRefusedForSwitch)
        return {};
    return LayoutSwitchRefusal(m_grabs->layoutSwitchName());
}

void X11Hotkeys::remove(int id)
{
    if (m_grabs)
        m_grabs->remove(id);
}

std::vector<std::uint8_t> X11Hotkeys::grabbedKeycodes(int id) const
{
    return m_grabs ? m_grabs->grabbedKeycodes(id) : std::vector<std::uint8_t>{};
}

std::vector<std::uint16_t> X11Hotkeys::grabbedModifiers(int id) const
{
    return m_grabs ? m_grabs->grabbedModifiers(id) : std::vector<std::uint16_t>{};
}

bool X11Hotkeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (!m_grabs || eventType != "xcb_generic_event_t")
        return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    const std::uint8_t type = event->response_type & 0x7F;

    if (type == XCB_KEY_PRESS) {
        // Our grabs send presses to the root window; while a window of ours
        // holds the keyboard itself (an open drop-down list), the press comes
        // to that window instead, and it is still a hotkey.
        // A grab that holds the keyboard lets the press go on once it has
        // been read: to the focused window, as if nothing had grabbed it,
        // when it is not ours.
        auto* press = reinterpret_cast<xcb_key_press_event_t*>(event);
        if (press->event != m_display.root && m_replayed
            && m_replayed->first == press->detail && m_replayed->second == press->time) {
            m_replayed.reset(); // a press we let go on, come to a window of ours
            return false;
        }
        const KeyGrabs::Press seen = m_grabs->match(press->detail, press->state);
        const std::optional<int> id = seen.id;
        if (seen.keyboardWaits && press->event == m_display.root) {
            xcb_allow_events(m_display.conn,
                             id ? XCB_ALLOW_ASYNC_KEYBOARD : XCB_ALLOW_REPLAY_KEYBOARD,
                             press->time);
            xcb_flush(m_display.conn);
            if (!id) {
                m_replayed.emplace(press->detail, press->time);
                return true; // the focused window gets it again
            }
        }
        if (!id)
            return false;
        // Posted like the system's own notice, so that a message box's loop
        // takes (and drops) it while the box is open.
        QMetaObject::invokeMethod(this, [this, id = *id] { m_pressed(id); }, Qt::QueuedConnection);
        return true;
    }
    if (type == XCB_MAPPING_NOTIFY) {
        auto* notify = reinterpret_cast<xcb_mapping_notify_event_t*>(event);
        if (notify->request != XCB_MAPPING_POINTER)
            m_grabs->keyboardChanged();
        return false;
    }
    if (m_display.xkbPresent && type == m_display.xkbFirstEvent) {
        const std::uint8_t xkbType = event->pad0;
        if (xkbType == XCB_XKB_MAP_NOTIFY || xkbType == XCB_XKB_NEW_KEYBOARD_NOTIFY)
            m_grabs->keyboardChanged();
    }
    return false;
}

} // namespace plivona
