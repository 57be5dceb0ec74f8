/*
 * Carries out commands that need the kernel, the file system or the session bus but no window
 * system. The CD tray, file inspection and kernel version calls are synchronous and report failure
 * by silence, by facts left unset or by zero. The screen saver call is asynchronous and reports
 * through a callback, while the general bus call reports nothing.
 */
#include "app/platform/linux/LinuxCommands.h"

#include "app/platform/linux/CommandRules.h"
#include "app/platform/linux/PlatformText.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QString>

#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace plivona {

void SendCdCommand(const std::string& command)
{
    unsigned long request = 0;
    switch (CdRequestFor(command)) {
    case CdRequest::Eject:
        request = CDROMEJECT;
        break;
    case CdRequest::CloseTray:
        request = CDROMCLOSETRAY;
        break;
    case CdRequest::None:
        return;
    }
    // O_NONBLOCK lets the drive be opened with no disc in it or with the tray out, which is just
    // when closing the tray is wanted.
    int fd = ::open("/dev/cdrom", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        fd = ::open("/dev/sr0", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    (void)::ioctl(fd, request, 0);
    ::close(fd);
}

// Fills the facts step by step and stops at the first that fails, so `programImage` is looked at
// only for an existing, regular, executable file. stat follows symbolic links, so a link is judged
// by what it points to.
TargetFacts InspectTarget(const std::string& path)
{
    TargetFacts facts;
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return facts;
    facts.exists = true;
    facts.regularFile = S_ISREG(st.st_mode);
    if (!facts.regularFile)
        return facts; // never open a pipe or a device to look inside
    facts.executable = ::access(path.c_str(), X_OK) == 0;
    if (!facts.executable)
        return facts;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return facts;
    char head[4];
    // A file shorter than four bytes gives a smaller count, and only the bytes read are passed on.
    const ssize_t got = ::read(fd, head, sizeof head);
    ::close(fd);
    if (got > 0)
        facts.programImage = IsProgramImage(std::string_view(head, static_cast<std::size_t>(got)));
    return facts;
}

void AskScreenSaver(QObject* context, const ScreenSaverService& saver,
                    std::function<void(bool started)> done)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        // Queued even though the answer is known, so `done` never runs before this function has
        // returned.
        QMetaObject::invokeMethod(context, [done] { done(false); }, Qt::QueuedConnection);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(saver.service),
                                                       QString::fromLatin1(saver.path),
                                                       QString::fromLatin1(saver.interface),
                                                       QStringLiteral("SetActive"));
    // This call leaves the bus free to start the service. A caller that wants only a running one
    // has to check first, as the desktop saver does.
    call << true;
    // A service that does not answer within two seconds counts as none.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 2000), context);
    // `context` is both the watcher's parent and the connection's receiver, so if it is destroyed
    // first, `done` is not called.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [watcher, done](QDBusPendingCallWatcher*) {
                         const QDBusMessage reply = watcher->reply();
                         watcher->deleteLater();
                         // Some services answer with nothing; only an error or
                         // an explicit "false" means the saver is not on.
                         const bool refused = reply.arguments().size() == 1
                             && reply.arguments().front().typeId() == QMetaType::Bool
                             && !reply.arguments().front().toBool();
                         // A timeout or a missing service arrives as an error message and gives
                         // false. An empty reply gives true, as does a single value that is not a
                         // boolean.
                         done(reply.type() == QDBusMessage::ReplyMessage && !refused);
                     });
}

void SendToSessionBus(const char* service, const char* path, const char* interface,
                      const char* method, const QList<QVariant>& arguments)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(service), QString::fromLatin1(path), QString::fromLatin1(interface),
        QString::fromLatin1(method));
    call.setArguments(arguments);
    // Without this the bus could launch a service that is installed but not running, merely to
    // deliver the call.
    call.setAutoStartService(false);
    bus.send(call);
}

// Major in the low byte, minor in the next, the patch level as the build in
// the high word.
std::uint32_t KernelVersion()
{
    struct utsname name {};
    // Zero stands for a version that could not be read.
    if (::uname(&name) != 0)
        return 0;
    return EncodeKernelVersion(name.release);
}

} // namespace plivona
