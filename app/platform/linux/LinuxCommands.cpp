#include "app/platform/linux/LinuxCommands.h"

#include "app/platform/linux/CommandRules.h"
#include "app/platform/linux/PlatformText.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>

#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace plivona {

void RequestSystemExit(unsigned exitFlags)
{
    const char* method = LogindMethodFor(exitFlags);
    if (!method)
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QString::fromLatin1(method));
    call << false; // not interactive
    QDBusConnection bus = QDBusConnection::systemBus();
    if (bus.isConnected())
        bus.send(call); // the answer is dropped unread
}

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
    int fd = ::open("/dev/cdrom", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        fd = ::open("/dev/sr0", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    (void)::ioctl(fd, request, 0);
    ::close(fd);
}

// Major in the low byte, minor in the next, the patch level as the build in
// the high word.
std::uint32_t KernelVersion()
{
    struct utsname name {};
    if (::uname(&name) != 0)
        return 0;
    return EncodeKernelVersion(name.release);
}

} // namespace plivona
