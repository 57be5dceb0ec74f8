// The request and answer plumbing of PortalShortcuts: naming the app id to
// the portal, waiting for its first answers, the calls whose answer comes
// as the Response signal of a request object (with their tokens, timeouts
// and withdrawal), and opening and closing the portal sessions.  Every wait
// runs a local event loop, so the program's windows go on, and ends early
// where the bind waiting is given up (abandon()).
#include "app/platform/portal/PortalShortcuts.h"

#include "app/platform/HotkeyBackend.h"
#include "app/platform/portal/PortalTriggers.h"
#include "app/platform/portal/PortalWire.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QEventLoop>
#include <QTimer>

#include <utility>

namespace plivona {
namespace {

// Waits for one Response signal of a portal request.
class ResponseWaiter : public QObject {
    Q_OBJECT
public:
    unsigned response = 2;
    QVariantMap results;
    bool answered = false;
    QEventLoop loop;

public slots:
    void onResponse(uint code, const QVariantMap& values)
    {
        response = code;
        results = values;
        answered = true;
        loop.quit();
    }
};

// The portal's answer to an app id whose menu entry it has not found.
bool UnknownApplication(const QDBusMessage& reply)
{
    return reply.type() == QDBusMessage::ErrorMessage &&
           reply.errorMessage().contains(QLatin1String("App info not found"));
}

} // namespace

// Waits for a pending call's answer with the program's windows going on;
// false where the bind waiting for it was given up first (abandon()).
bool PortalShortcuts::await(const QDBusPendingCall& call)
{
    if (!call.isFinished() && !(m_binding && m_abandoned)) {
        QEventLoop loop;
        auto* watcher = new QDBusPendingCallWatcher(call, &loop);
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
        QEventLoop* outer = std::exchange(m_waitLoop, &loop);
        loop.exec();
        m_waitLoop = outer;
    }
    return call.isFinished();
}

// Waits for the portal's answers to the app id and the version asked at
// start, where they have not come yet; false where the portal offers no
// global shortcuts or never answered, or the bind was given up meanwhile.
bool PortalShortcuts::portalReady()
{
    if (m_registerCall) {
        if (!await(*m_registerCall))
            return false;
        const QDBusMessage reply = m_registerCall->reply();
        m_registerCall.reset();
        m_registered = reply.type() == QDBusMessage::ReplyMessage;
        // A menu entry written just before the start is not known yet.
        if (!m_registered && UnknownApplication(reply))
            registerAppId();
    }
    if (m_versionCall) {
        if (!await(*m_versionCall))
            return false;
        const QDBusMessage reply = m_versionCall->reply();
        m_versionCall.reset();
        const uint version =
            reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
                ? reply.arguments().first().value<QDBusVariant>().variant().toUInt()
                : 0;
        if (version < 1)
            m_unavailable = std::string(kWaylandRefusalText);
    }
    return m_unavailable.empty();
}

// A portal method call, waited for with the program's windows going on: as
// long as kFirstAnswerPatience until the portal has first answered a request
// (the service may answer at once and its desktop's backend late), or until
// the bind is given up.
QDBusMessage PortalShortcuts::callPortal(const QDBusMessage& message)
{
    const auto timeout = m_heard ? kCallTimeout : kFirstAnswerPatience;
    const QDBusPendingCall pending = m_bus.asyncCall(message, int(timeout.count()));
    if (!await(pending))
        return QDBusMessage::createError(QDBusError::NoReply, QStringLiteral("The bind was given up"));
    return pending.reply();
}

// A program that is not sandboxed names its application id before its first
// portal call; portals older than the registry do without it.  The portal
// (1.22) takes the id only once it has found the program's menu entry: one
// written just now (the first start without an installed entry) reaches the
// portal's list of applications a moment later, so the portal is asked again
// for a few seconds while it answers that it knows no such application.
void PortalShortcuts::registerAppId()
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        kPortalService, kPortalPath, QStringLiteral("org.freedesktop.host.portal.Registry"),
        QStringLiteral("Register"));
    call << m_appId << QVariantMap();
    constexpr int kEntryWaitMs = 3000;
    constexpr int kEntryPollMs = 100;
    QDBusMessage reply;
    for (int waited = 0;; waited += kEntryPollMs) {
        reply = m_bus.call(call, QDBus::Block, 5000);
        m_registered = reply.type() == QDBusMessage::ReplyMessage;
        if (m_registered || waited >= kEntryWaitMs || !UnknownApplication(reply))
            break;
        QEventLoop pause;
        QTimer::singleShot(kEntryPollMs, &pause, &QEventLoop::quit);
        pause.exec();
    }
    // Where no portal took the call (none runs, or it could not start), the
    // app id is named again to the one that comes next; a portal without
    // the registry answers it as an unknown method.
    const QString error = reply.errorName();
    if (!m_registered && error.startsWith(QStringLiteral("org.freedesktop.DBus.Error.")) &&
        !error.startsWith(QStringLiteral("org.freedesktop.DBus.Error.Unknown")))
        m_newPortal = true;
}

QString PortalShortcuts::newToken()
{
    return QStringLiteral("plivona%1").arg(++m_tokenCount);
}

// Calls a GlobalShortcuts method whose answer comes as the Response signal
// of its request object, and waits for that answer.
std::optional<PortalShortcuts::Answer> PortalShortcuts::call(const QString& method,
                                                               const QList<QVariant>& arguments,
                                                               const QString& token)
{
    if (m_abandoned)
        return std::nullopt;
    QString sender = m_bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    const QString requestPath =
        QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
    ResponseWaiter waiter;
    m_bus.connect(kPortalService, requestPath, QStringLiteral("org.freedesktop.portal.Request"),
                  QStringLiteral("Response"), &waiter, SLOT(onResponse(uint, QVariantMap)));
    QDBusMessage message =
        QDBusMessage::createMethodCall(kPortalService, kPortalPath, kShortcutsInterface, method);
    message.setArguments(arguments);
    const QDBusMessage reply = callPortal(message);
    if (reply.type() == QDBusMessage::ReplyMessage)
        m_portalAnswered = true;
    if (reply.type() != QDBusMessage::ReplyMessage) {
        if (!m_abandoned)
            m_failedAnswer = PortalAnswerText(method.toStdString(), std::nullopt, reply.errorName().toStdString());
        m_bus.disconnect(kPortalService, requestPath, QStringLiteral("org.freedesktop.portal.Request"),
                         QStringLiteral("Response"), &waiter, SLOT(onResponse(uint, QVariantMap)));
        // Given up before the portal took the call: the request it makes
        // of it once it does is withdrawn too.
        if (m_abandoned)
            m_bus.send(QDBusMessage::createMethodCall(kPortalService, requestPath,
                                                      QStringLiteral("org.freedesktop.portal.Request"),
                                                      QStringLiteral("Close")));
        return std::nullopt;
    }
    if (!waiter.answered && !m_abandoned) {
        QTimer::singleShot(kAnswerTimeout, &waiter.loop, &QEventLoop::quit);
        m_waitLoop = &waiter.loop;
        if (m_waitNotice)
            m_waitNotice(true);
        waiter.loop.exec();
        if (m_waitNotice)
            m_waitNotice(false);
        m_waitLoop = nullptr;
    }
    m_bus.disconnect(kPortalService, requestPath, QStringLiteral("org.freedesktop.portal.Request"),
                     QStringLiteral("Response"), &waiter, SLOT(onResponse(uint, QVariantMap)));
    if (!waiter.answered) {
        if (!m_abandoned)
            m_timedOut = true;
        // The request is withdrawn: the program no longer waits for its
        // answer.  (GNOME 48 and 51 keep their approval dialog up all the
        // same.)
        QString handle;
        if (!reply.arguments().isEmpty())
            handle = reply.arguments().first().value<QDBusObjectPath>().path();
        if (handle.isEmpty())
            handle = requestPath;
        if (!m_abandoned)
            m_failedAnswer = PortalAnswerText(method.toStdString(), std::nullopt);
        const QDBusMessage close = QDBusMessage::createMethodCall(
            kPortalService, handle, QStringLiteral("org.freedesktop.portal.Request"),
            QStringLiteral("Close"));
        // A program that ends waits until the portal has the withdrawal.
        if (m_abandoned)
            m_bus.call(close, QDBus::Block, int(kCallTimeout.count()));
        else
            m_bus.asyncCall(close);
        return std::nullopt;
    }
    m_heard = true;
    // A code other than 0 with nothing in the answer failed (GNOME 48
    // answers a bind that succeeded with 2 and its shortcuts).
    if (waiter.response != 0 && !waiter.results.contains(QStringLiteral("shortcuts")))
        m_failedAnswer = PortalAnswerText(method.toStdString(), waiter.response);
    return Answer{waiter.response, waiter.results};
}

std::optional<QString> PortalShortcuts::createSession()
{
    const QString token = newToken();
    QVariantMap options;
    options.insert(QStringLiteral("handle_token"), token);
    options.insert(QStringLiteral("session_handle_token"), newToken());
    const auto answer = call(QStringLiteral("CreateSession"), {options}, token);
    if (!answer || answer->response != 0)
        return std::nullopt;
    const QVariant handle = answer->results.value(QStringLiteral("session_handle"));
    const QString path = handle.canConvert<QDBusObjectPath>() && handle.userType() != QMetaType::QString
                             ? handle.value<QDBusObjectPath>().path()
                             : handle.toString();
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

void PortalShortcuts::closeSession(const QString& session)
{
    QDBusMessage close = QDBusMessage::createMethodCall(
        kPortalService, session, QStringLiteral("org.freedesktop.portal.Session"), QStringLiteral("Close"));
    m_bus.call(close, QDBus::Block, 5000);
}

// Withdraws the held set: both sessions close.
void PortalShortcuts::closeHeld()
{
    for (QString* session : {&m_checker, &m_session}) {
        if (!session->isEmpty())
            closeSession(*session);
        session->clear();
    }
}

} // namespace plivona

#include "PortalRequests.moc"
