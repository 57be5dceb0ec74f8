// The watch for a restarted portal, for PortalShortcuts.  The portal may
// restart while the set is held (its service, or the desktop's backend
// behind it): the sessions and their shortcuts go with it, and nothing
// tells the program but the bus, where the owner of the portal's name (or
// its backend's) changes.  The held set is then bound again as soon as the
// portal answers, the app id named first to a new service; what could not
// be bound within kRestartPatience is reported lost (setLost).
#include "app/platform/portal/PortalShortcuts.h"

#include "app/platform/portal/PortalWire.h"

#include <QDBusServiceWatcher>
#include <QTimer>

namespace plivona {
namespace {

// Why a held set is lost after the portal restarted.
constexpr char kPortalRestartText[] =
    "Служба порталов рабочего стола перезапустилась и не дала кнопки снова.";

} // namespace

// Watches the owners of the portal's name and of its backends' names.
void PortalShortcuts::watchPortalOwners()
{
    auto* watcher = new QDBusServiceWatcher(kPortalService, m_bus,
                                            QDBusServiceWatcher::WatchForOwnerChange, this);
    watcher->addWatchedService(kBackendNames);
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            &PortalShortcuts::onOwnerChanged);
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
        keepStaleSessions();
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

} // namespace plivona
