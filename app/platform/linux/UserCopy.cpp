#include "app/platform/linux/UserCopy.h"

#include "app/platform/linux/UserLock.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

namespace plivona {

UserCopy::UserCopy(const std::string& display, QObject* parent)
    : QObject(parent), m_lock(UserLock::take(UserLockName(kCopyBusName, display)))
{
    if (!m_lock)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a session bus the lock alone decides.
    if (!bus.isConnected() || !bus.interface()) {
        m_first = true;
        return;
    }
    // The object is there before the name, so that a request that finds
    // the name finds it too.
    bus.registerObject(QString::fromLatin1(kCopyObjectPath), this, QDBusConnection::ExportScriptableSlots);
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = bus.interface()->registerService(
        QString::fromLatin1(kCopyBusName), QDBusConnectionInterface::DontQueueService,
        QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) {
        m_first = m_named = true;
        return;
    }
    // Another copy owns the name (on another X display, or started with
    // another lock before this one).
    bus.unregisterObject(QString::fromLatin1(kCopyObjectPath));
    m_lock.reset();
}

UserCopy::~UserCopy()
{
    if (!m_named)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterObject(QString::fromLatin1(kCopyObjectPath));
    if (bus.interface())
        bus.interface()->unregisterService(QString::fromLatin1(kCopyBusName));
}

uint UserCopy::Press(int id)
{
    return m_press ? m_press(id) : 1u;
}

} // namespace plivona
