/*
 * Asks for a shutdown or reboot as a chain of asynchronous D-Bus calls. RequestSessionExit puts
 * everything the chain needs into one shared Exit, and AskFrom goes through the session's ways in
 * order, moving on when a service is absent or lacks the call, with AskLogind as the last step.
 * Await connects the steps: its reply handler ends the chain, continues it or tells the user of a
 * refusal.
 */
#include "app/platform/linux/SessionExit.h"

#include "app/platform/linux/CommandRules.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QObject>

#include <memory>
#include <utility>
#include <vector>

namespace plivona {

namespace {

// A session manager may take its time: it asks every program first.
constexpr int kAnswerMs = 60000;

// Held by shared_ptr in each pending callback, so it outlives RequestSessionExit, which returns
// before the answers come. `context` is a plain pointer: the callbacks are tied to it and do not
// run once it is destroyed.
struct Exit {
    QObject* context;
    std::vector<SessionExitCall> calls;
    std::string refusedText;
    const char* logindMethod;
    std::function<void(const std::string&)> tell;
};

// An error that says the service has no such call (another version of the
// desktop): the next way is tried.  Any other error is a refusal; a call
// left unanswered tells nothing either way.
enum class Outcome { Done, NoSuchCall, Refused, Unknown };

Outcome OutcomeOf(const QDBusMessage& reply)
{
    if (reply.type() != QDBusMessage::ErrorMessage)
        return Outcome::Done;
    switch (QDBusError(reply).type()) {
    case QDBusError::UnknownMethod:
    case QDBusError::UnknownObject:
    case QDBusError::UnknownInterface:
    case QDBusError::ServiceUnknown:
        return Outcome::NoSuchCall;
    // Ends the chain silently: the manager may still be working on the request, so asking the next
    // way could request the exit twice, and reporting a refusal could be false.
    case QDBusError::NoReply:
    case QDBusError::Timeout:
    case QDBusError::TimedOut:
        return Outcome::Unknown;
    default:
        return Outcome::Refused;
    }
}

void Await(const std::shared_ptr<Exit>& exit, QDBusConnection bus, const QDBusMessage& call,
           std::function<void()> noSuchCall)
{
    // The watcher is a child of `context`, so it goes with it if no reply has come by then;
    // otherwise the handler disposes of it, with deleteLater because it runs inside the watcher's
    // own signal.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kAnswerMs), exit->context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, exit->context,
                     [watcher, exit, noSuchCall](QDBusPendingCallWatcher*) {
                         const QDBusMessage reply = watcher->reply();
                         watcher->deleteLater();
                         switch (OutcomeOf(reply)) {
                         case Outcome::Refused:
                             exit->tell(exit->refusedText);
                             break;
                         case Outcome::NoSuchCall:
                             noSuchCall();
                             break;
                         case Outcome::Done:
                         case Outcome::Unknown:
                             break;
                         }
                     });
}

void AskLogind(const std::shared_ptr<Exit>& exit)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        // Queued, so that `tell` is not called from inside RequestSessionExit, and is dropped if
        // `context` dies first.
        QMetaObject::invokeMethod(exit->context, [exit] { exit->tell(exit->refusedText); },
                                  Qt::QueuedConnection);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QString::fromLatin1(exit->logindMethod));
    call << false; // not interactive
    // No way is left after logind, so a missing call is told as a refusal as well.
    Await(exit, bus, call, [exit] { exit->tell(exit->refusedText); });
}

// Tries the ways from index `next` on. If way 0 has no owner on the bus and way 1 answers
// UnknownMethod, the handler calls AskFrom with 2; once `next` reaches the size of the list,
// logind is asked. Without a session bus `names` is null, the loop skips every way and logind is
// asked at once.
void AskFrom(const std::shared_ptr<Exit>& exit, std::size_t next)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusConnectionInterface* names = bus.isConnected() ? bus.interface() : nullptr;
    while (next < exit->calls.size()
           && !(names && names->isServiceRegistered(QString::fromLatin1(exit->calls[next].service))))
        ++next;
    if (next == exit->calls.size()) {
        AskLogind(exit);
        return;
    }
    const SessionExitCall& way = exit->calls[next];
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(way.service), QString::fromLatin1(way.path),
        QString::fromLatin1(way.interface), QString::fromLatin1(way.method));
    call.setAutoStartService(false);
    switch (way.argument) {
    case ExitArgument::None:
        break;
    case ExitArgument::AllowSave:
        call << true;
        break;
    case ExitArgument::KsmHalt:
        call << 0 << 2 << 2;
        break;
    case ExitArgument::KsmReboot:
        call << 0 << 1 << 2;
        break;
    }
    // For such a way the chain ends with the sending: neither a later way nor logind is tried, and
    // `tell` is not called.
    if (!way.answers) {
        bus.send(call); // nothing comes back to wait for
        return;
    }
    Await(exit, bus, call, [exit, next] { AskFrom(exit, next + 1); });
}

} // namespace

void RequestSessionExit(QObject* context, unsigned exitFlags,
                        std::function<void(const std::string&)> tell)
{
    // Null means that the flags call for no exit here, and nothing is sent or told.
    const char* logind = LogindMethodFor(exitFlags);
    if (!logind)
        return;
    // The std::string makes this a comparison of text, not of pointers. `logind` itself is kept as
    // a pointer and read only when logind's turn comes, so the text must stay valid until then.
    auto exit = std::make_shared<Exit>(Exit{
        context, SessionExitCallsFor(exitFlags),
        std::string(logind == std::string("Reboot") ? kRebootRefusedText : kShutdownRefusedText),
        logind, std::move(tell)});
    AskFrom(exit, 0);
}

} // namespace plivona
