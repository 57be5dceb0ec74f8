// Waits for a window just shown to reach the screen.  Hiding a window that
// the window manager has not yet mapped races with it under X11: xfwm4 takes
// the withdrawal for a side effect of its own reparenting while the map is
// under way, ignores it and maps the window all the same, while the program
// counts it as hidden (and never paints it).  Hidden once it is on the
// screen, a window is unmapped for real, which every window manager follows.
#pragma once

#include <QObject>

#include <chrono>
#include <functional>

class QWidget;

namespace plivona {

// How long a busy window manager gets to put a newly shown window on the
// screen before the program goes on all the same.
inline constexpr std::chrono::milliseconds kWindowManagerMaps{5000};

// Runs `then` once the window of `widget` (shown, with its native window) is
// on the screen, or after `limit` when that never comes.  A child of
// `widget`; deleting it drops `then`.
class WhenOnScreen : public QObject {
public:
    WhenOnScreen(QWidget* widget, std::chrono::milliseconds limit, std::function<void()> then);

    // Whether `widget` is hidden, or shown and already on the screen (or
    // without a native window yet): nothing to wait for.
    static bool Settled(const QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void finish();

    std::function<void()> m_then;
};

} // namespace plivona
