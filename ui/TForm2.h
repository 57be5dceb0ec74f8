// The splash window.  It is the program's main window (closing it ends the
// program) and carries the clock's timer, which writes the clock into the
// main window's title and hides the splash on its fourth tick.
#pragma once

#include "ui_Form2.h"

#include <QDateTime>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>

namespace plivona {

class TForm1;

class TForm2 : public QWidget {
    Q_OBJECT

public:
    explicit TForm2(QWidget* parent = nullptr);

    void setForm1(TForm1* form1) { m_form1 = form1; }
    void setClock(std::function<QDateTime()> now) { m_now = std::move(now); }

    void Timer1Timer();
    void FormHide();

    std::int32_t splashTicks = 0;
    bool splashCounting = true;

    Ui::Form2 ui;
    QTimer* Timer1 = nullptr;

protected:
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QPointer<TForm1> m_form1;
    std::function<QDateTime()> m_now;
    bool m_closing = false;
    // The splash's end waits for the splash to have reached the screen.
    QPointer<QObject> m_hideWhenShown;
};

} // namespace plivona
