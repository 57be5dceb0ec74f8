#include "app/platform/portal/PortalShortcuts.h"

#include "app/platform/HotkeyBackend.h"
#include "app/platform/portal/KdeRegistry.h"
#include "app/platform/portal/PortalTriggers.h"
#include "bindings/KeyNames.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace {

// One shortcut as the portal passes it: (id, properties).
struct PortalShortcut {
    QString id;
    QVariantMap properties;
};
using PortalShortcutList = QList<PortalShortcut>;

QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut)
{
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut)
{
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

} // namespace

Q_DECLARE_METATYPE(PortalShortcut)

namespace plivona {
namespace {

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kShortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
// The desktop's backends of the portal service (…desktop.kde, …desktop.gnome).
const QString kBackendNames = QStringLiteral("org.freedesktop.impl.portal.desktop*");

// Why a held set is lost after the portal restarted.
constexpr char kPortalRestartText[] =
    "Служба порталов рабочего стола перезапустилась и не дала кнопки снова.";

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// The shortcuts list of a portal answer.
PortalShortcutList ShortcutsOf(const QVariantMap& results)
{
    PortalShortcutList list;
    const QVariant value = results.value(QStringLiteral("shortcuts"));
    if (value.canConvert<QDBusArgument>())
        value.value<QDBusArgument>() >> list;
    return list;
}

// The window the desktop's dialog (GNOME's approval) belongs to, as the
// portal names it: on Qt's X11 plugin "x11:" and the X window id of the
// program's active window, else of one it shows; empty where there is none
// or Qt draws on Wayland (a handle there needs xdg-foreign), which leaves
// the desktop to place the dialog.
QString ParentWindow()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ||
        QGuiApplication::platformName() != QLatin1String("xcb"))
        return {};
    QWindow* window = QGuiApplication::focusWindow();
    if (!window) {
        for (QWindow* shown : QGuiApplication::topLevelWindows()) {
            if (shown->isVisible() && !(shown->windowStates() & Qt::WindowMinimized)) {
                window = shown;
                break;
            }
        }
    }
    if (!window)
        return {};
    return QStringLiteral("x11:%1").arg(quint64(window->winId()), 0, 16);
}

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

} // namespace

PortalShortcuts::PortalShortcuts(QDBusConnection bus, QString appId,
                                 std::function<void(int)> activated, QObject* parent)
    : QObject(parent), m_bus(std::move(bus)), m_appId(std::move(appId)),
      m_activated(std::move(activated))
{
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<PortalShortcutList>();
    // The portal ties a connection to the app id of its first portal call:
    // on the program's shared connection that may be one of Qt's own (its
    // GNOME theme reads the portal's settings at start), which leaves the
    // connection with no app id.  So the shortcuts have a connection to the
    // session bus of their own, and name the app id first on it.
    if (m_bus.isConnected() && m_bus.name() == QDBusConnection::sessionBus().name()) {
        static unsigned connections = 0;
        m_ownConnection = QStringLiteral("plivona-portal-%1").arg(++connections);
        m_bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, m_ownConnection);
    }
    if (!m_bus.isConnected()) {
        m_unavailable = std::string(kWaylandRefusalText);
        return;
    }
    // The portal may be slow at the start of a session: the app id and the
    // version are asked without waiting, and the answers are awaited where
    // they are needed (portalReady), with the program's windows going on.
    QDBusMessage registration = QDBusMessage::createMethodCall(
        kPortalService, kPortalPath, QStringLiteral("org.freedesktop.host.portal.Registry"),
        QStringLiteral("Register"));
    registration << m_appId << QVariantMap();
    m_registerCall = m_bus.asyncCall(registration, int(kFirstAnswerPatience.count()));
    QDBusMessage get = QDBusMessage::createMethodCall(kPortalService, kPortalPath,
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << kShortcutsInterface << QStringLiteral("version");
    m_versionCall = m_bus.asyncCall(get, int(kFirstAnswerPatience.count()));
    m_bus.connect(kPortalService, kPortalPath, kShortcutsInterface, QStringLiteral("Activated"), this,
                  SLOT(onActivated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
    auto* watcher = new QDBusServiceWatcher(kPortalService, m_bus,
                                            QDBusServiceWatcher::WatchForOwnerChange, this);
    watcher->addWatchedService(kBackendNames);
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            &PortalShortcuts::onOwnerChanged);
}

PortalShortcuts::~PortalShortcuts()
{
    closeHeld();
    if (!m_ownConnection.isEmpty()) {
        m_bus = QDBusConnection(QString());
        QDBusConnection::disconnectFromBus(m_ownConnection);
    }
}

std::string PortalShortcuts::unavailableReason()
{
    portalReady();
    return m_unavailable;
}

namespace {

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

// Binds `set` in a new session and returns the part of it the desktop
// really bound; when that is all of it, the session is the held one, and
// otherwise it is closed.  `turnedOff`, where given, gets the ids the
// desktop left out of a bind it answered as done.
std::map<int, PortalShortcuts::Held> PortalShortcuts::bindSet(const std::map<int, Held>& set,
                                                             std::vector<int>* turnedOff)
{
    if (set.empty())
        return {};
    const auto session = createSession();
    if (!session)
        return {};
    PortalShortcutList shortcuts;
    for (const auto& [id, held] : set) {
        QVariantMap properties;
        properties.insert(QStringLiteral("description"),
                          held.description.isEmpty() ? Q(PortalDescription(id)) : held.description);
        properties.insert(QStringLiteral("preferred_trigger"), held.trigger);
        shortcuts.append({Q(PortalShortcutId(held.trigger.toStdString())), properties});
    }
    const QString token = newToken();
    QVariantMap options;
    options.insert(QStringLiteral("handle_token"), token);
    const auto answer = call(QStringLiteral("BindShortcuts"),
                             {QVariant::fromValue(QDBusObjectPath(*session)),
                              QVariant::fromValue(shortcuts), ParentWindow(), options},
                             token);
    m_session = *session;
    std::map<int, Held> bound;
    // The pass's own bind (not the rebind of its rest) tells how the
    // desktop answered: a cancelled approval comes back as a failure with
    // no shortcuts (GNOME answers 2, the portal's code for the user's
    // cancel is 1).
    if (turnedOff) {
        if (answer)
            m_lastAnswer = answer->response != 0 && !answer->results.contains(QStringLiteral("shortcuts"))
                               ? PortalAnswer::Cancelled
                               : PortalAnswer::Given;
        else if (m_timedOut)
            m_lastAnswer = PortalAnswer::TimedOut;
    }
    if (answer && turnedOff) {
        std::vector<std::string> triggers;
        for (const auto& entry : set)
            triggers.push_back(entry.second.trigger.toStdString());
        std::vector<ListedShortcut> listed;
        for (const PortalShortcut& s : ShortcutsOf(answer->results)) {
            listed.push_back({s.id.toStdString(), {}});
            if (answer->response == 0 && s.properties.contains(QStringLiteral("trigger_description")) &&
                s.properties.value(QStringLiteral("trigger_description")).toString().isEmpty())
                ++m_answeredWithoutKey;
        }
        const std::vector<bool> leftOut = LeftOutOfTheBind(triggers, answer->response, listed);
        std::size_t i = 0;
        for (const auto& entry : set)
            if (leftOut[i++])
                turnedOff->push_back(entry.first);
    }
    if (answer)
        bound = boundTriggers(set, *answer);
    if (bound.size() != set.size())
        closeHeld();
    return bound;
}

// Binds `set`; when the desktop refuses some of it, binds the rest again
// alone.  Returns what is held; m_turnedOff gets what the user turned off.
std::map<int, PortalShortcuts::Held> PortalShortcuts::bindAll(const std::map<int, Held>& set)
{
    m_turnedOff.clear();
    m_answeredWithoutKey = 0;
    m_timedOut = false;
    m_failedAnswer.clear();
    std::map<int, Held> bound = bindSet(set, &m_turnedOff);
    // A session that could not even be made in time.
    if (m_lastAnswer == PortalAnswer::None && m_timedOut)
        m_lastAnswer = PortalAnswer::TimedOut;
    if (bound.empty() || bound.size() == set.size())
        return bound;
    const std::map<int, Held> rest = std::move(bound);
    bound = bindSet(rest);
    if (bound.size() != rest.size())
        bound.clear();
    return bound;
}

// The desktop's answer to the bind names the trigger it gave each shortcut
// (on GNOME the user's choice in its approval dialog), and a second
// session's list shows the triggers it really holds for the application: on
// KDE 6.3 a refused one has none there (GNOME lists a session only its own
// shortcuts, so there the list is empty).  That session stays open as long
// as the set is held: KDE withdraws every shortcut of the application when
// any of its sessions closes.  (KDE tells every session of the application
// about a press; the program answers the bound session's notice only.)
// Where KDE's shortcut registry answers, it must give each key to the
// program's own shortcut alone: KDE 6.7 lists a key that KWin or another
// program holds as granted.
std::map<int, PortalShortcuts::Held> PortalShortcuts::boundTriggers(const std::map<int, Held>& set,
                                                                   const Answer& bindAnswer)
{
    const auto checker = createSession();
    if (!checker)
        return {};
    m_checker = *checker;
    const QString token = newToken();
    QVariantMap options;
    options.insert(QStringLiteral("handle_token"), token);
    const auto answer = call(QStringLiteral("ListShortcuts"),
                             {QVariant::fromValue(QDBusObjectPath(m_checker)), options}, token);
    if (!answer || answer->response != 0)
        return {};
    const auto listOf = [](const QVariantMap& results) {
        std::vector<ListedShortcut> list;
        for (const PortalShortcut& s : ShortcutsOf(results))
            list.push_back({s.id.toStdString(),
                            s.properties.value(QStringLiteral("trigger_description")).toString().toStdString()});
        return list;
    };
    std::vector<std::string> triggers;
    for (const auto& entry : set)
        triggers.push_back(entry.second.trigger.toStdString());
    const std::vector<bool> asked =
        BoundAsAsked(triggers, bindAnswer.response, listOf(bindAnswer.results), listOf(answer->results));
    std::map<int, Held> bound;
    std::size_t i = 0;
    for (const auto& [id, held] : set) {
        if (asked[i++] && heldByTheProgram(held.trigger))
            bound.emplace(id, held);
    }
    return bound;
}

// Asks KDE's shortcut registry who holds the key of `trigger`; true where
// no registry answers (GNOME), or for a key it cannot be asked about.
bool PortalShortcuts::heldByTheProgram(const QString& trigger)
{
    const std::optional<int> key = KdeKeyCode(trigger.toStdString());
    if (!key)
        return true;
    QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.kde.kglobalaccel"),
                                                      QStringLiteral("/kglobalaccel"),
                                                      QStringLiteral("org.kde.KGlobalAccel"),
                                                      QStringLiteral("getGlobalShortcutsByKey"));
    ask << *key;
    // Where no registry runs, none is started.
    ask.setAutoStartService(false);
    const QDBusMessage reply = m_bus.call(ask, QDBus::Block, 5000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty() ||
        !reply.arguments().first().canConvert<QDBusArgument>())
        return true;
    // a(ssssssaiai): action, its name, component, its name, context, its
    // name, keys, default keys.
    std::vector<KeyHolder> holders;
    const QDBusArgument list = reply.arguments().first().value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        QString text[6];
        QList<int> keys, defaults;
        list.beginStructure();
        for (QString& t : text)
            list >> t;
        list >> keys >> defaults;
        list.endStructure();
        holders.push_back({text[2].toStdString(), text[0].toStdString()});
    }
    list.endArray();
    // KDE files the shortcuts under the app id, or, for a program the portal
    // knows by none, under the token of the session that bound them.
    const QString component =
        m_registered ? m_appId : QStringLiteral("token_") + m_session.section(QLatin1Char('/'), -1);
    return HeldOnlyBy(holders, component.toStdString(), PortalShortcutId(trigger.toStdString()));
}

// With the whole set bound, the shortcuts of the program that no session
// holds now are the combinations it no longer uses.  KDE 6.7 keeps each of
// them as the program's own, with its key, in its shortcut settings (6.3
// drops them itself): its registry is asked to drop the inactive ones, so
// that those keys are free for other programs again.  Where no registry
// runs (GNOME), none is started.
void PortalShortcuts::freeUnusedKeys()
{
    if (!m_registered)
        return;
    QDBusMessage find = QDBusMessage::createMethodCall(QStringLiteral("org.kde.kglobalaccel"),
                                                       QStringLiteral("/kglobalaccel"),
                                                       QStringLiteral("org.kde.KGlobalAccel"),
                                                       QStringLiteral("getComponent"));
    find << m_appId;
    find.setAutoStartService(false);
    const QDBusMessage component = m_bus.call(find, QDBus::Block, 5000);
    if (component.type() != QDBusMessage::ReplyMessage || component.arguments().isEmpty())
        return;
    const QString path = component.arguments().first().value<QDBusObjectPath>().path();
    if (path.isEmpty())
        return;
    QDBusMessage cleanUp = QDBusMessage::createMethodCall(
        QStringLiteral("org.kde.kglobalaccel"), path, QStringLiteral("org.kde.kglobalaccel.Component"),
        QStringLiteral("cleanUp"));
    cleanUp.setAutoStartService(false);
    m_bus.call(cleanUp, QDBus::Block, 5000);
}

std::vector<bool> PortalShortcuts::bind(const std::vector<Services::HotKeyRequest>& requests)
{
    std::vector<bool> answers(requests.size(), false);
    m_turnedOff.clear();
    m_lastAnswer = PortalAnswer::None;
    // The pass may be given up while the portal's first answers are awaited.
    m_binding = true;
    m_abandoned = false;
    const bool ready = portalReady();
    m_binding = false;
    if (!ready || m_abandoned)
        return answers;
    std::map<int, Held> wanted = m_held;
    std::vector<std::size_t> added;
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const auto& [id, modifiers, vk, description] = requests[i];
        const bool idTaken = wanted.count(id) > 0;
        if (IsNoCombination(modifiers, vk)) {
            answers[i] = !idTaken;
            continue;
        }
        const auto trigger = PortalTrigger(modifiers, vk);
        const bool comboTaken = std::any_of(wanted.begin(), wanted.end(), [&](const auto& entry) {
            return entry.second.modifiers == modifiers && entry.second.vk == vk;
        });
        if (!trigger || idTaken || comboTaken)
            continue;
        wanted.emplace(id, Held{modifiers, vk, Q(*trigger), Q(description)});
        added.push_back(i);
    }
    if (added.empty())
        return answers;
    // This binds the whole set: a rebind still waiting is done with, and
    // none may start while the portal's answers are awaited.
    m_rebindPending = false;
    m_restartPending = false;
    bindAfresh(wanted);
    for (std::size_t i : added)
        answers[i] = m_held.count(requests[i].id) > 0;
    return answers;
}

// Binds `wanted` as the whole held set in place of the sessions held so far
// (closed where the portal still knows them), naming the app id first to a
// portal that came since; no other bind starts meanwhile.
void PortalShortcuts::bindAfresh(const std::map<int, Held>& wanted)
{
    m_binding = true;
    m_abandoned = false;
    m_lastAnswer = PortalAnswer::None;
    if (m_staleSweep && !m_staleSweep(m_bus, m_staleSessions)) {
        closeHeld();
        m_held.clear();
        m_lastAnswer = PortalAnswer::StaleSessions;
        m_binding = false;
        return;
    }
    m_staleSessions.clear();
    if (m_newPortal) {
        m_newPortal = false;
        registerAppId();
    }
    closeHeld();
    // A "no" KDE keeps for any of them is dropped first: KDE asks again.
    m_keptWithoutKey = false;
    if (m_registered) {
        QStringList names;
        for (const auto& entry : wanted)
            names.append(Q(PortalShortcutId(entry.second.trigger.toStdString())));
        m_keptWithoutKey = !DropKeylessShortcuts(m_bus, m_appId, names).isEmpty();
    }
    m_held = bindAll(wanted);
    if (!m_held.empty() && m_held.size() == wanted.size())
        freeUnusedKeys();
    m_binding = false;
}

void PortalShortcuts::abandon()
{
    if (!m_binding)
        return;
    m_abandoned = true;
    if (m_waitLoop)
        m_waitLoop->quit();
}

void PortalShortcuts::remove(int id)
{
    if (m_held.erase(id) == 0)
        return;
    closeHeld();
    if (m_held.empty() || m_rebindPending)
        return;
    m_rebindPending = true;
    QTimer::singleShot(0, this, [this] { rebindRest(); });
}

void PortalShortcuts::rebindRest()
{
    if (!m_rebindPending || m_binding)
        return;
    m_rebindPending = false;
    if (!m_session.isEmpty() || m_held.empty())
        return;
    m_binding = true;
    m_abandoned = false;
    const std::size_t wanted = m_held.size();
    m_held = bindAll(m_held);
    if (!m_held.empty() && m_held.size() == wanted)
        freeUnusedKeys();
    m_binding = false;
}

// An owner of the portal's name or of its backend's went away: the sessions
// went with it (the portal tells nothing of it), and the held set is bound
// again once the portal answers.  A name that only comes is none of this.
void PortalShortcuts::onOwnerChanged(const QString& name, const QString& oldOwner, const QString&)
{
    if (oldOwner.isEmpty())
        return;
    if (name == kPortalService) {
        m_newPortal = true;
        // The ended service closed none of the program's sessions at the
        // desktop's backend (GNOME's keeps them).
        for (const QString* session : {&m_session, &m_checker})
            if (!session->isEmpty())
                m_staleSessions.push_back(*session);
    }
    if (m_held.empty() || m_restartPending)
        return;
    m_restartPending = true;
    m_restartDeadline = std::chrono::steady_clock::now() + kRestartPatience;
    QTimer::singleShot(500, this, [this] { rebindAfterRestart(); });
}

void PortalShortcuts::rebindAfterRestart()
{
    if (!m_restartPending)
        return;
    if (m_binding) {
        QTimer::singleShot(500, this, [this] { rebindAfterRestart(); });
        return;
    }
    const std::map<int, Held> wanted = m_held;
    m_portalAnswered = false;
    bindAfresh(wanted);
    if (!m_restartPending || m_held.size() == wanted.size()) {
        m_restartPending = false;
        return;
    }
    // No portal answers yet: it may be starting still.  (The desktop's
    // backend that keeps the old sessions does not change its mind.)
    if (!m_portalAnswered && m_lastAnswer != PortalAnswer::StaleSessions &&
        std::chrono::steady_clock::now() < m_restartDeadline) {
        m_held = wanted;
        QTimer::singleShot(1000, this, [this] { rebindAfterRestart(); });
        return;
    }
    // The whole set is let go, and the shortcuts the portal did not give
    // again are named.
    m_restartPending = false;
    std::vector<int> lost;
    for (const auto& entry : wanted)
        if (m_held.count(entry.first) == 0)
            lost.push_back(entry.first);
    closeHeld();
    m_held.clear();
    if (m_lost)
        m_lost(lost, kPortalRestartText);
}

void PortalShortcuts::onActivated(const QDBusObjectPath& session, const QString& shortcutId,
                                  qulonglong, const QVariantMap&)
{
    if (session.path() != m_session || !m_activated)
        return;
    const auto trigger = TriggerOfShortcut(shortcutId.toStdString());
    if (!trigger)
        return;
    const QString pressed = Q(*trigger);
    for (const auto& [id, held] : m_held) {
        if (held.trigger == pressed) {
            m_activated(id);
            return;
        }
    }
}

} // namespace plivona

#include "PortalShortcuts.moc"

