// The editor's tray icon and where the editor goes: to the tray and back,
// minimised, closed from outside.
#include "ui/TForm1.h"

#include "ui/Pictures.h"
#include "ui/WhenOnScreen.h"

#include <QApplication>
#include <QAction>
#include <QCloseEvent>
#include <QEvent>
#include <QMenu>
#include <QScopeGuard>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <functional>
#include <utility>

namespace plivona {
namespace {

// How long the window manager gets to bring back the windows that "show the
// desktop" took off the screen.
constexpr std::chrono::milliseconds kWindowManagerTurn{500};

// Sees the application told to quit ("Выход", the end of the session),
// before the application closes its windows for it: Qt gives the quit up
// when a window refuses to close, as the editor does without a tray.
class QuitWatch : public QObject {
public:
    QuitWatch(std::function<void()> quitting, QObject* parent)
        : QObject(parent), m_quitting(std::move(quitting))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit)
            m_quitting();
        return false;
    }

private:
    std::function<void()> m_quitting;
};

} // namespace

void TForm1::watchQuit()
{
    new QuitWatch(
        [this] {
            m_quitting = true;
            // A quit that another window refused leaves the editor as it was.
            QTimer::singleShot(0, this, [this] { m_quitting = false; });
        },
        this);
}

void TForm1::createTrayIcon()
{
    TrayIcon1 = new QSystemTrayIcon(AppIcon(), this);
    TrayIcon1->setToolTip(trayTip());
    connect(TrayIcon1, &QSystemTrayIcon::activated, this, &TForm1::TrayActivated);
    // Plasma's StatusNotifier host calls the item's ContextMenu on a right
    // click, and an XEmbed tray gives the click to the icon's window: both
    // come as a Context activation.  Xfce's, MATE's and LXQt's hosts open the
    // item's menu instead, over D-Bus, and Xfce only one with entries (else
    // its own panel menu): the icon has a menu of one hidden entry, and its
    // opening is the right click.  The host shows no entry, and the box that
    // answers the toggle comes at once.
    TrayMenu1 = new QMenu(this);
    TrayMenu1->addAction(QStringLiteral("Plivona"))->setVisible(false);
    connect(TrayMenu1, &QMenu::aboutToShow, this, &TForm1::TrayMenuAboutToShow);
    TrayIcon1->setContextMenu(TrayMenu1);
    // Without any tray host this shows nothing; a host that appears later
    // still gets the icon.
    TrayIcon1->show();
}

void TForm1::TrayIcon1MouseUp(Qt::MouseButton button)
{
    if (button != Qt::RightButton)
        return;
    if (m_trayRightBusy)
        return;
    m_trayRightBusy = true;
    const auto done = qScopeGuard([this] { m_trayRightBusy = false; });
    if (registration.hotkeysActive())
        registration.UnregisterAll(true);
    else
        registration.RegisterAll(true);
}

void TForm1::TrayActivated(QSystemTrayIcon::ActivationReason reason)
{
    // The tray reports a click when the button goes down.
    guarded([this, reason] {
        switch (reason) {
        case QSystemTrayIcon::Trigger:
        case QSystemTrayIcon::DoubleClick:
            TrayIcon1MouseUp(Qt::LeftButton);
            Restore();
            break;
        case QSystemTrayIcon::Context:
            TrayIcon1MouseUp(Qt::RightButton);
            break;
        case QSystemTrayIcon::MiddleClick:
            TrayIcon1MouseUp(Qt::MiddleButton);
            break;
        case QSystemTrayIcon::Unknown:
            break;
        }
    });
}

void TForm1::TrayMenuAboutToShow()
{
    // On an XEmbed tray Qt opens the menu itself, in the same press that
    // brings the Context activation: the menu closes unseen and the
    // activation toggles.  Over D-Bus the menu is the host's, and Qt's own
    // stays closed.
    QTimer::singleShot(0, this, [this] {
        if (TrayMenu1->isVisible()) {
            TrayMenu1->hide();
            return;
        }
        // The host's menu holds the keyboard: it closes, so that the box
        // that answers gets the keys.
        m_services.closeTrayHostMenu();
        guarded([this] { TrayIcon1MouseUp(Qt::RightButton); });
    });
}

bool TForm1::trayAvailable() const
{
    return m_trayAvailable ? m_trayAvailable() : QSystemTrayIcon::isSystemTrayAvailable();
}

void TForm1::MinimizeOnceShown()
{
    // Sent to the tray before a busy window manager has mapped it, the
    // editor could stay on the screen (see WhenOnScreen).
    if (!trayAvailable() || WhenOnScreen::Settled(this)) {
        Minimize();
        return;
    }
    delete m_minimizeWhenShown;
    m_minimizeWhenShown = new WhenOnScreen(this, kWindowManagerMaps, [this] {
        m_minimizeWhenShown = nullptr;
        if (isVisible())
            Minimize();
    });
}

void TForm1::Minimize()
{
    delete m_minimizeWhenShown;
    // The editor leaves the screen and the taskbar; only the tray icon stays.
    // Boxes and dialogs that wait for the user stay where they are.
    if (trayAvailable()) {
        hide();
        m_services.showTaskbarEntry(false);
        return;
    }
    // No notification area (a bare window manager, a desktop without a tray
    // extension): hidden, the editor could not be reached again, so it waits
    // minimised on the taskbar.  A tray that appears later gets the icon, and
    // from then on the editor goes there.  A desktop that minimises no
    // windows (sway without a bar) would leave a press of "Свернуть" doing
    // nothing: the user is told instead, and the editor stays; at start-up
    // the editor simply shows.
    const std::string noMinimize = m_services.minimizeRefusal();
    if (!noMinimize.empty()) {
        if (!isVisible()) {
            show();
            return;
        }
        m_services.messageBox(noMinimize, std::string(kBoxCaption), BoxIcon::Warning, BoxOwner::None);
        return;
    }
    showMinimized();
}

void TForm1::Restore()
{
    // Brought back before it reached the screen on its way to the tray, the
    // editor stays.
    delete m_minimizeWhenShown;
    // After "show the desktop" the window manager keeps the editor unmapped
    // while it still counts as shown here: end that mode, and map the editor
    // anew when it is not on the screen.  Ending the mode, the window manager
    // brings back what it took away itself; unmapping the editor at the same
    // time would race with it, so that is left for when it has not done so.
    const bool desktopWasShown = m_services.leaveShowDesktop();
    const auto offScreen = [this] { return isVisible() && windowHandle() && !windowHandle()->isExposed(); };
    if (offScreen()) {
        if (desktopWasShown)
            QTimer::singleShot(kWindowManagerTurn, this, [this, offScreen] {
                if (!offScreen())
                    return;
                hide();
                show();
                raise();
                activateWindow();
            });
        else
            hide();
    }
    // The editor comes back in front, also after it was closed from outside.
    m_services.showTaskbarEntry(true);
    // Hidden after the window manager had brought it back from minimised, it
    // would otherwise be mapped minimised again.
    if (!isVisible() && windowHandle())
        m_services.prepareNormalShow(static_cast<std::uintptr_t>(winId()));
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void TForm1::TrayHostChanged(bool available)
{
    // A tray that comes takes the editor the next time it is sent there; one
    // that goes while another notification area still holds the icon
    // changes nothing.
    if (available || isVisible() || trayAvailable())
        return;
    m_services.showTaskbarEntry(true);
    showMinimized();
}

void TForm1::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Minimised from the taskbar or by the window manager: go to the tray,
    // when there is one.
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized) &&
        trayAvailable())
        QTimer::singleShot(0, this, [this] {
            if (!(windowState() & Qt::WindowMinimized) || !trayAvailable())
                return;
            setWindowState(windowState() & ~Qt::WindowMinimized);
            Minimize();
        });
}

void TForm1::FormClose()
{
    registration.UnregisterAll(false);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // The program ends: the editor closes with it, tray or no tray, and
    // the hotkeys go with the process.
    if (m_quitting) {
        event->accept();
        return;
    }
    // Closed from outside (Alt+F4): withdraw the hotkeys and hide; the
    // program goes on.
    guarded([this] { FormClose(); });
    if (!trayAvailable()) {
        // No notification area: hidden, the editor could not be reached
        // again (a start from the menu is another copy), so it waits
        // minimised on the taskbar, as "Свернуть" sends it there.
        event->ignore();
        Minimize();
        return;
    }
    event->accept();
    // Hidden, the editor takes the program's taskbar entry with it, unless
    // another of its windows is still on the screen; a left click on the
    // tray icon brings both back.
    const QWidgetList windows = QApplication::topLevelWidgets();
    const bool otherShown = std::any_of(windows.begin(), windows.end(), [this](const QWidget* w) {
        return w != this && w->isVisible() && !w->isMinimized();
    });
    if (!otherShown)
        m_services.showTaskbarEntry(false);
}

} // namespace plivona
