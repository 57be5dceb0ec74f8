#include "app/platform/linux/DesktopSaver.h"

#include "app/platform/linux/LinuxCommands.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QStandardPaths>

#include <array>
#include <memory>

namespace plivona {

namespace {

// In the order they are asked.  GNOME's freedesktop service refuses
// SetActive (it only keeps the session from idling), so GNOME's own is
// asked after it.
constexpr std::array<ScreenSaverService, 5> kSessionSavers{{
    kFreedesktopScreenSaver,
    {"org.mate.ScreenSaver", "/org/mate/ScreenSaver", "org.mate.ScreenSaver"},
    {"org.xfce.ScreenSaver", "/org/xfce/ScreenSaver", "org.xfce.ScreenSaver"},
    {"org.gnome.ScreenSaver", "/org/gnome/ScreenSaver", "org.gnome.ScreenSaver"},
    {"org.cinnamon.ScreenSaver", "/org/cinnamon/ScreenSaver", "org.cinnamon.ScreenSaver"},
}};

// xscreensaver answers its command with 0 once it blanks, with an error
// when it does not run on this display.
void StartXscreensaver(QObject* context, const std::function<void(bool)>& done)
{
    const QString command = QStandardPaths::findExecutable(QStringLiteral("xscreensaver-command"));
    if (command.isEmpty()) {
        QMetaObject::invokeMethod(context, [done] { done(false); }, Qt::QueuedConnection);
        return;
    }
    auto* process = new QProcess(context);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->setStandardOutputFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, context,
                     [process, done](int code, QProcess::ExitStatus status) {
                         process->deleteLater();
                         done(status == QProcess::NormalExit && code == 0);
                     });
    QObject::connect(process, &QProcess::errorOccurred, context,
                     [process, done](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart)
                             return;
                         process->deleteLater();
                         done(false);
                     });
    process->start(command, {QStringLiteral("-activate")});
}

void AskFrom(QObject* context, std::size_t next, std::function<void(bool)> done)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusConnectionInterface* names = bus.isConnected() ? bus.interface() : nullptr;
    // Only a service that runs is asked: the bus would start another one.
    while (next < kSessionSavers.size()
           && !(names && names->isServiceRegistered(QString::fromLatin1(kSessionSavers[next].service))))
        ++next;
    if (next == kSessionSavers.size()) {
        StartXscreensaver(context, done);
        return;
    }
    AskScreenSaver(context, kSessionSavers[next], [context, next, done](bool started) {
        if (started)
            done(true);
        else
            AskFrom(context, next + 1, done);
    });
}

} // namespace

void StartDesktopSaver(QObject* context, std::function<void(bool started)> done)
{
    AskFrom(context, 0, std::move(done));
}

} // namespace plivona
