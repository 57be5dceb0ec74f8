/*
 * Sends one blocking Press call over the session bus and turns what comes back into a
 * PressOutcome. Failures of the bus, of the name and of the answer are told apart here; a proper
 * number is left to PressAnswerOf.
 */
#include "app/platform/linux/PressRequest.h"

#include "app/platform/linux/UserCopy.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace plivona {

PressOutcome SendPress(int id)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return PressOutcome::NoBus;
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kCopyBusName),
                                                       QString::fromLatin1(kCopyObjectPath),
                                                       QString::fromLatin1(kCopyInterface),
                                                       QStringLiteral("Press"));
    call << id;
    call.setAutoStartService(false);
    const QDBusMessage reply = bus.call(call, QDBus::Block, 800);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        const QString error = reply.errorName();
        // With auto-start off, a name without an owner gives one of these errors.
        if (error == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
            error == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner"))
            return PressOutcome::NoCopy;
        // This includes the timeout, which does not withdraw the call: the other copy may still
        // take the press.
        return PressOutcome::NoAnswer;
    }
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1)
        return PressOutcome::NoAnswer;
    bool number = false;
    const uint answer = reply.arguments().front().toUInt(&number);
    return number ? PressAnswerOf(answer) : PressOutcome::NoAnswer;
}

} // namespace plivona
