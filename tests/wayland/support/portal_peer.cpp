// Another program that takes a global shortcut through the desktop portal,
// in the fewest steps: `portal_peer APP_ID TRIGGER [TARGET]` names its
// application id, binds one shortcut with the preferred trigger in one
// session, prints "bound TRIGGER" with the trigger the desktop lists for it
// (empty when refused), and then, for every activation, starts TARGET (fork
// and exec) or prints "activated".  It runs until killed.
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QEventLoop>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

// Speaks the portal's GlobalShortcuts protocol over one session-bus connection. Portal methods
// answer later through a Response signal, so Peer::request sends the call and spins a nested event
// loop until onResponse has stored the results or the time runs out. main uses it twice in a fixed
// order, CreateSession and then BindShortcuts, since binding needs the session's path. After that
// app.exec() only delivers Activated signals to onActivated, which drops those of other sessions.
// The stream operators let Qt marshal Shortcut both ways.
struct Shortcut {
    QString id;
    QVariantMap properties;
};

QDBusArgument& operator<<(QDBusArgument& a, const Shortcut& s)
{
    // The field order is the wire format, a string and then a string-to-variant map; the reading
    // operator must keep the same order.
    a.beginStructure();
    a << s.id << s.properties;
    a.endStructure();
    return a;
}
const QDBusArgument& operator>>(const QDBusArgument& a, Shortcut& s)
{
    a.beginStructure();
    a >> s.id >> s.properties;
    a.endStructure();
    return a;
}

} // namespace

// The macro specialises a Qt template, so it stands outside the anonymous namespace, ahead of the
// code that puts Shortcut into a QVariant.
Q_DECLARE_METATYPE(Shortcut)

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kShortcuts = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");

class Peer : public QObject {
    Q_OBJECT
public:
    Peer(QString target) : m_target(std::move(target)) {}

    // Calls a portal method and returns the results of its Response.
    QVariantMap request(const QString& method, QList<QVariant> arguments, QVariantMap options)
    {
        // Counting up first gives "peer1", "peer2": each request gets a path of its own.
        const QString token = QStringLiteral("peer%1").arg(++m_tokens);
        options.insert(QStringLiteral("handle_token"), token);
        arguments.append(options);
        // The portal builds the request path from the caller's unique name: ":1.42" becomes
        // "1_42", so the first request is ".../request/1_42/peer1".
        QString sender = m_bus.baseService().mid(1).replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString path = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
        // Subscribed before the call goes out, so that a quick Response is not missed.
        m_bus.connect(kService, path, QStringLiteral("org.freedesktop.portal.Request"),
                      QStringLiteral("Response"), this, SLOT(onResponse(uint, QVariantMap)));
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kShortcuts, method);
        call.setArguments(arguments);
        m_bus.call(call);
        // As long as the program waits: the desktop may ask the user first.
        QTimer::singleShot(60000, &m_loop, &QEventLoop::quit);
        m_loop.exec();
        return m_results;
    }

public slots:
    void onResponse(uint, const QVariantMap& results)
    {
        // The response code is ignored: main judges success by what the results hold.
        m_results = results;
        m_loop.quit();
    }
    void onActivated(const QDBusObjectPath& session, const QString&, qulonglong, const QVariantMap&)
    {
        if (session.path() != m_session)
            return;
        if (m_target.isEmpty()) {
            std::printf("activated\n");
            std::fflush(stdout);
            return;
        }
        // Converted before the fork, which leaves the child nothing to do but exec.
        const QByteArray target = m_target.toLocal8Bit();
        if (fork() == 0) {
            execl(target.constData(), target.constData(), static_cast<char*>(nullptr));
            // Reached only when execl fails; _exit skips the exit handlers and stdio buffers
            // copied from the parent.
            _exit(127);
        }
    }

public:
    QDBusConnection m_bus = QDBusConnection::sessionBus();
    QString m_session;

private:
    QString m_target;
    QEventLoop m_loop;
    QVariantMap m_results;
    unsigned m_tokens = 0;
};

QList<Shortcut> ShortcutsOf(const QVariantMap& results)
{
    QList<Shortcut> list;
    const QVariant value = results.value(QStringLiteral("shortcuts"));
    // A nested D-Bus array arrives still marshalled as a QDBusArgument; without one the list stays
    // empty.
    if (value.canConvert<QDBusArgument>())
        value.value<QDBusArgument>() >> list;
    return list;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    // With SIGCHLD ignored the kernel reaps the started targets, so no wait is needed.
    signal(SIGCHLD, SIG_IGN);
    qDBusRegisterMetaType<Shortcut>();
    qDBusRegisterMetaType<QList<Shortcut>>();
    Peer peer(argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString());
    QDBusMessage reg = QDBusMessage::createMethodCall(
        kService, kPath, QStringLiteral("org.freedesktop.host.portal.Registry"), QStringLiteral("Register"));
    reg << QString::fromLocal8Bit(argv[1]) << QVariantMap();
    // The id belongs to the bus connection, so it is registered on the one that request uses, and
    // before the first portal request.
    peer.m_bus.call(reg);

    QVariantMap options{{QStringLiteral("session_handle_token"), QStringLiteral("peersession")}};
    const QVariant handle =
        peer.request(QStringLiteral("CreateSession"), {}, options).value(QStringLiteral("session_handle"));
    // Accepts the handle as an object path or as a plain string; a missing one gives an empty
    // string and exit status 1.
    peer.m_session = handle.userType() == qMetaTypeId<QDBusObjectPath>()
                         ? handle.value<QDBusObjectPath>().path()
                         : handle.toString();
    if (peer.m_session.isEmpty())
        return 1;
    // Connected before binding, so that an activation right after it is not lost.
    peer.m_bus.connect(kService, kPath, kShortcuts, QStringLiteral("Activated"), &peer,
                       SLOT(onActivated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
    const QList<Shortcut> shortcuts{
        {QStringLiteral("peer"),
         {{QStringLiteral("description"), QStringLiteral("peer")},
          {QStringLiteral("preferred_trigger"), QString::fromLocal8Bit(argv[2])}}}};
    const QVariantMap bound =
        peer.request(QStringLiteral("BindShortcuts"),
                     {QVariant::fromValue(QDBusObjectPath(peer.m_session)),
                      QVariant::fromValue(shortcuts), QString()},
                     {});
    const QList<Shortcut> list = ShortcutsOf(bound);
    std::printf("bound %s\n",
                list.isEmpty() ? ""
                               : qPrintable(list.first().properties.value(QStringLiteral("trigger_description")).toString()));
    std::fflush(stdout);
    return app.exec();
}

#include "portal_peer.moc"
