#include "app/platform/kde/KdeCommands.h"

#include "app/platform/linux/LinuxCommands.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

namespace plivona {

KdeCommands::KdeCommands(Tell tell) : WaylandCommands(std::move(tell), kFreedesktopScreenSaver) {}

void KdeCommands::switchLayout(bool previous)
{
    SendToSessionBus("org.kde.keyboard", "/Layouts", "org.kde.KeyboardLayouts",
                     previous ? "switchToPreviousLayout" : "switchToNextLayout");
}

void KdeCommands::showDesktop()
{
    // A toggle, as on X11 and Windows: KWin's mode is read first, and a
    // second press brings the windows back.  Where KWin does not tell its
    // mode, the desktop is shown.
    bool showing = false;
    QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.kde.KWin"), QStringLiteral("/KWin"),
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    ask.setArguments({QStringLiteral("org.kde.KWin"), QStringLiteral("showingDesktop")});
    ask.setAutoStartService(false);
    const QDBusMessage reply = QDBusConnection::sessionBus().call(ask, QDBus::Block, 1000);
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
        showing = reply.arguments().first().value<QDBusVariant>().variant().toBool();
    // KWin keeps the desktop shown while the program that asked for it is
    // on the bus, and ends the mode when it leaves.
    SendToSessionBus("org.kde.KWin", "/KWin", "org.kde.KWin", "showDesktop", {!showing});
}

} // namespace plivona
