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
    return m_grabs && m_grabs->add(id, modifiers, vk);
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
        auto* press = reinterpret_cast<xcb_key_press_event_t*>(event);
        const std::optional<int> id = m_grabs->match(press->detail, press->state);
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
