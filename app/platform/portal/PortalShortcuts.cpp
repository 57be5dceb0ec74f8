// PortalShortcuts' public face: the backend's own connection to the portal
// and its first calls, the bind of a registration pass (the requests
// checked, the whole set bound anew), a withdrawn shortcut and the rest
// bound again, and a press the desktop reports.  The other jobs have files
// of their own: the request and answer plumbing (PortalRequests.cpp), the
// bind of a whole set (PortalBindSet.cpp), KDE's registry (KdeRegistry.h),
// the watch for a restarted portal (PortalRestartWatch.cpp) and the
// sessions an ended portal left behind (PortalStaleSessions.cpp).
#include "app/platform/portal/PortalShortcuts.h"

#include "app/platform/HotkeyBackend.h"
#include "app/platform/portal/PortalTriggers.h"
#include "app/platform/portal/PortalWire.h"
#include "bindings/KeyNames.h"

#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace plivona {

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
    watchPortalOwners();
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
