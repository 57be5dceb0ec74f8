#include "ui/TForm2.h"

#include "app/Title.h"
#include "ui/Clock.h"
#include "ui/Pictures.h"
#include "ui/TForm1.h"
#include "ui/WhenOnScreen.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHideEvent>
#include <QScreen>

namespace plivona {

TForm2::TForm2(QWidget* parent) : QWidget(parent)
{
    ui.setupUi(this);
#ifdef _WIN32
    // On Windows the application window owns it and carries the one
    // taskbar entry.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
#else
    // A splash screen: the desktop gives it no taskbar entry of its own.
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
#endif
    setFixedSize(121, 161);
    setWindowTitle(QStringLiteral("Form2"));
    setWindowIcon(AppIcon());
    ui.Image1->setPixmap(SplashPicture());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, &TForm2::Timer1Timer);
    Timer1->start();
}

void TForm2::Timer1Timer()
{
    const QDateTime now = m_now ? m_now() : QDateTime::currentDateTime();
    if (m_form1)
        m_form1->setClockTitle(
            QString::fromStdString(TitleText(DateTimeToStr(now).toStdString())));
    if (splashTicks == 3 && !m_hideWhenShown) {
        // Hidden before a busy window manager has mapped it, the splash
        // could stay on the screen (see WhenOnScreen): its end waits for
        // that, and the editor follows it then.
        if (WhenOnScreen::Settled(this))
            hide(); // runs FormHide
        else
            m_hideWhenShown = new WhenOnScreen(this, kWindowManagerMaps, [this] { hide(); });
        splashCounting = false;
    }
    if (splashCounting)
        ++splashTicks;
}

void TForm2::FormHide()
{
    ++splashTicks;
    // Ending the program while the splash shows must not touch a main window
    // that is already gone.
    if (m_closing || !m_form1)
        return;
    // Without a notification area the editor waits on the taskbar: it is
    // mapped minimised from the first, since a window first shown and then
    // minimised may stay on the screen (XWayland's window manager can take
    // the window before the request to minimise it), over a dialog of the
    // desktop that waits for the user.
    if (!m_form1->trayAvailable()) {
        m_form1->Minimize();
        return;
    }
    m_form1->show();
    m_form1->raise();
    m_form1->MinimizeOnceShown();
}

void TForm2::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        FormHide();
}

void TForm2::closeEvent(QCloseEvent* event)
{
    // Must be set before the accepted close hides the splash, or FormHide would show the main
    // window during shutdown.
    m_closing = true;
    event->accept();
    QApplication::quit();
}

} // namespace plivona
