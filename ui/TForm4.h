// The waiting window: while a registration pass waits for the desktop's
// answer longer than a moment (a desktop that asks the user to approve new
// hotkeys first), a small window says what the program waits for.  It
// takes no keyboard focus and does not stay on top, so the desktop's own
// dialog keeps both, and it goes as soon as the answer comes.
#pragma once

#include "ui_Form4.h"

#include <QTimer>
#include <QWidget>

#include <chrono>

namespace plivona {

class TForm4 : public QWidget {
    Q_OBJECT

public:
    // How long a wait goes on before the window shows: a desktop that does
    // not ask answers well within it.
    static constexpr std::chrono::milliseconds kShowDelay{500};

    explicit TForm4(QWidget* parent = nullptr);

    // The desktop's answer is awaited (true), or has come (false).
    void Waiting(bool waiting);

    Ui::Form4 ui;
    QTimer* Timer1 = nullptr;
};

} // namespace plivona
