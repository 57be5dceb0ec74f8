#include "ui/TForm4.h"

#include "ui/Pictures.h"

#include <QGuiApplication>
#include <QScreen>

namespace plivona {

TForm4::TForm4(bool windowShown, QWidget* parent) : QWidget(parent), m_windowShown(windowShown)
{
    ui.setupUi(this);
    // A plain window with the program's caption and no caption buttons,
    // which neither takes the focus when it shows nor accepts it later: the
    // desktop's dialog keeps the keyboard.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setWindowIcon(AppIcon());
    // Above the middle of the screen, where the desktop's dialog shows
    // (where the desktop lets a window choose its place).
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center().x() - width() / 2, area.top() + area.height() / 8);
    }
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(kShowDelay);
    connect(Timer1, &QTimer::timeout, this, &TForm4::Timer1Timer);
}

void TForm4::Waiting(bool waiting)
{
    if (waiting) {
        Timer1->start();
        return;
    }
    Timer1->stop();
    hide();
    if (m_told) {
        m_told = false;
        emit Told(false);
    }
}

void TForm4::Timer1Timer()
{
    m_told = true;
    if (m_windowShown)
        show();
    emit Told(true);
}

} // namespace plivona
