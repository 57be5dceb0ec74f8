/*
 * Whichever comes first, an exposure of the native window or the time limit, runs the stored
 * callback, once; the object then deletes itself.
 */
#include "ui/WhenOnScreen.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace plivona {

WhenOnScreen::WhenOnScreen(QWidget* widget, std::chrono::milliseconds limit, std::function<void()> then)
    : QObject(widget), m_then(std::move(then))
{
    // Without a native window only the time limit can fire.
    if (QWindow* window = widget->windowHandle())
        window->installEventFilter(this);
    QTimer::singleShot(limit, this, [this] { finish(); });
}

bool WhenOnScreen::Settled(const QWidget* widget)
{
    const QWindow* window = widget->windowHandle();
    return !widget->isVisible() || !window || window->isExposed();
}

bool WhenOnScreen::eventFilter(QObject* watched, QEvent* event)
{
    // The window's own handling of the exposure comes first.
    if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed())
        QTimer::singleShot(0, this, [this] { finish(); });
    return false;
}

void WhenOnScreen::finish()
{
    if (!m_then)
        return;
    // A local copy survives if the callback deletes the widget, and this object with it.
    const std::function<void()> then = std::move(m_then);
    // A moved-from std::function is unspecified; null makes a second finish() return early.
    m_then = nullptr;
    deleteLater();
    then();
}

} // namespace plivona
