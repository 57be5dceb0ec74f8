// The waiting window: while a registration pass waits for the desktop's
// answer longer than a moment (a desktop that asks the user to approve new
// hotkeys first), a small window says what the program waits for.  It
// takes no keyboard focus and does not stay on top, so the desktop's own
// dialog keeps both, and it goes as soon as the answer comes.  Where no
// window may show while the desktop asks (Qt's Wayland plugin), it stays
// hidden and only tells when the wait is to be told (Told), for the
// editor's title and the tray icon's tooltip, which tell it at any rate.
#pragma once

#include "ui_Form4.h"

#include <QTimer>
#include <QWidget>

#include <chrono>

namespace plivona {

class TForm4 : public QWidget {
    Q_OBJECT

public:
    // How long a wait goes on before it is told: a desktop that does not
    // ask answers well within it.
    static constexpr std::chrono::milliseconds kShowDelay{500};

    // `windowShown`: whether the window itself shows while the wait is told.
    explicit TForm4(bool windowShown = true, QWidget* parent = nullptr);

    // The desktop's answer is awaited (true), or has come (false).
    void Waiting(bool waiting);
    // Whether the wait is being told now.
    bool told() const { return m_told; }

    Ui::Form4 ui;
    QTimer* Timer1 = nullptr;

signals:
    // The wait is now told (true), or no longer (false).
    void Told(bool told);

private:
    void Timer1Timer();

    bool m_windowShown;
    bool m_told = false;
};

} // namespace plivona
