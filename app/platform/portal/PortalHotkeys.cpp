#include "app/platform/portal/PortalHotkeys.h"

#include "app/platform/linux/UserLock.h"
#include "app/platform/portal/PortalShortcuts.h"

#include <QDBusConnection>

namespace plivona {

PortalHotkeys::PortalHotkeys(const std::string& appId, std::function<void(int)> pressed)
    : m_lock(UserLock::take(appId))
{
    if (!m_lock) {
        m_refusal = kSecondCopyRefusalText;
        return;
    }
    auto portal = std::make_unique<PortalShortcuts>(QDBusConnection::sessionBus(),
                                                    QString::fromStdString(appId), std::move(pressed));
    if (!portal->unavailableReason().empty()) {
        m_refusal = portal->unavailableReason();
        return;
    }
    m_portal = std::move(portal);
}

// The portal's sessions close before the lock is let go.
PortalHotkeys::~PortalHotkeys()
{
    m_portal.reset();
    m_lock.reset();
}

bool PortalHotkeys::add(int id, unsigned modifiers, int vk)
{
    return addAll({{id, modifiers, vk}}).front();
}

std::vector<bool> PortalHotkeys::addAll(const std::vector<Services::HotKeyRequest>& requests)
{
    if (!m_portal)
        return std::vector<bool>(requests.size(), false);
    return m_portal->bind(requests);
}

void PortalHotkeys::remove(int id)
{
    if (m_portal)
        m_portal->remove(id);
}

} // namespace plivona
