#include "app/platform/portal/PortalHotkeys.h"

#include "app/platform/linux/MenuEntry.h"
#include "app/platform/portal/PortalShortcuts.h"

#include <QCoreApplication>
#include <QDBusConnection>

#include <algorithm>

namespace plivona {

PortalHotkeys::PortalHotkeys(const std::string& appId, std::function<void(int)> pressed,
                             DesktopHeld desktopHeld, TurnedOffText turnedOffText)
    : m_desktopHeld(std::move(desktopHeld)), m_turnedOffText(std::move(turnedOffText))
{
    // The desktop must find the menu entry before the first portal call.
    const QString program = QCoreApplication::applicationFilePath();
    if (!EnsureMenuEntry(appId, program.toStdString())) {
        m_refusal = kNoMenuEntryText;
        return;
    }
    // Whether the portal offers global shortcuts is known once it answers,
    // which it may do late at the start of a session (refusal()).
    m_portal = std::make_unique<PortalShortcuts>(QDBusConnection::sessionBus(),
                                                 QString::fromStdString(appId), std::move(pressed));
}

std::string PortalHotkeys::refusal() const
{
    if (!m_refusal.empty() || !m_portal)
        return m_refusal;
    return m_portal->unavailableReason();
}

std::string PortalHotkeys::passReason() const
{
    if (!m_portal || !m_turnedOffText || m_portal->turnedOff().empty())
        return {};
    return m_turnedOffText(m_portal->turnedOff().size());
}

PortalHotkeys::~PortalHotkeys() = default;

bool PortalHotkeys::add(int id, unsigned modifiers, int vk)
{
    return addAll({{id, modifiers, vk}}).front();
}

std::vector<bool> PortalHotkeys::addAll(const std::vector<Services::HotKeyRequest>& requests)
{
    if (!m_portal)
        return std::vector<bool>(requests.size(), false);
    if (!m_desktopHeld)
        return m_portal->bind(requests);
    // The combinations the desktop holds are refused here; the portal binds
    // the others.
    const std::vector<std::pair<unsigned, int>> held = m_desktopHeld();
    std::vector<bool> answers(requests.size(), false);
    std::vector<Services::HotKeyRequest> asked;
    std::vector<std::size_t> places;
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const auto& request = requests[i];
        if (std::find(held.begin(), held.end(), std::pair(request.modifiers, request.vk)) != held.end())
            continue;
        asked.push_back(request);
        places.push_back(i);
    }
    if (asked.empty())
        return answers;
    const std::vector<bool> bound = m_portal->bind(asked);
    for (std::size_t i = 0; i < places.size() && i < bound.size(); ++i)
        answers[places[i]] = bound[i];
    return answers;
}

void PortalHotkeys::abandonPass()
{
    if (m_portal)
        m_portal->abandon();
}

void PortalHotkeys::setLostHandler(LostHandler handler)
{
    if (m_portal)
        m_portal->setLost(std::move(handler));
}

void PortalHotkeys::setWaitHandler(WaitHandler handler)
{
    if (m_portal)
        m_portal->setWaiting(std::move(handler));
}

void PortalHotkeys::remove(int id)
{
    if (m_portal)
        m_portal->remove(id);
}

} // namespace plivona
