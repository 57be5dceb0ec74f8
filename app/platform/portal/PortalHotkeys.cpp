#include "app/platform/portal/PortalHotkeys.h"

#include "app/platform/linux/MenuEntry.h"
#include "app/platform/linux/UserLock.h"
#include "app/platform/portal/KdeRegistry.h"
#include "app/platform/portal/PortalShortcuts.h"
#include "bindings/KeyNames.h"

#include <QCoreApplication>
#include <QDBusConnection>

#include <algorithm>
#include <cstddef>

namespace plivona {

PortalHotkeys::PortalHotkeys(const std::string& appId, std::function<void(int)> pressed,
                             DesktopHeld desktopHeld, PassReasonText passReasonText,
                             StaleSweep staleSweep)
    : m_lock(UserLock::take(appId)), m_desktopHeld(std::move(desktopHeld)),
      m_passReasonText(std::move(passReasonText))
{
    if (!m_lock) {
        m_refusal = kSecondCopyRefusalText;
        return;
    }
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
    if (staleSweep)
        m_portal->setStaleSweep(std::move(staleSweep));
}

std::string PortalHotkeys::refusal() const
{
    if (!m_refusal.empty() || !m_portal)
        return m_refusal;
    return m_portal->unavailableReason();
}

std::string PortalHotkeys::passReason() const
{
    if (m_portal && m_portal->keptWithoutKey())
        return kKdeKeepsNoKeyText;
    if (!m_portal || !m_passReasonText)
        return {};
    PortalPassOutcome outcome;
    outcome.heldByDesktop = m_heldByDesktop;
    outcome.heldByUser = m_heldByUser;
    if (m_heldByDesktop + m_heldByUser == 0) {
        outcome.answer = m_portal->lastAnswer();
        outcome.turnedOff = m_portal->turnedOff().size();
    }
    return m_passReasonText(outcome);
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
    m_heldByDesktop = m_heldByUser = 0;
    if (!m_desktopHeld)
        return m_portal->bind(requests);
    // A pass with a combination the desktop holds fails whatever the
    // desktop says to the rest: those are refused here, and the desktop is
    // not asked at all (GNOME would ask the user to approve the rest
    // first).  The rest is answered as the portal's rules would (a code
    // outside the key table and a combination or id asked twice are
    // refused, the others not), so that the report marks only what is
    // wrong; the failed pass withdraws it all, and nothing was bound.
    const std::vector<DesktopHeldCombination> held = m_desktopHeld();
    std::vector<bool> answers(requests.size(), false);
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const auto& request = requests[i];
        const bool none = IsNoCombination(request.modifiers, request.vk);
        const bool valid = none || (IsKeyCode(request.vk) && request.modifiers <= 7);
        const bool twice = std::any_of(requests.begin(), requests.begin() + std::ptrdiff_t(i), [&](const auto& r) {
            return r.id == request.id || (!none && r.modifiers == request.modifiers && r.vk == request.vk);
        });
        answers[i] = valid && !twice;
        const auto found = std::find_if(held.begin(), held.end(), [&](const DesktopHeldCombination& h) {
            return h.modifiers == request.modifiers && h.vk == request.vk;
        });
        if (found == held.end())
            continue;
        answers[i] = false;
        ++(found->usersOwn ? m_heldByUser : m_heldByDesktop);
    }
    if (m_heldByDesktop + m_heldByUser > 0)
        return answers;
    return m_portal->bind(requests);
}

void PortalHotkeys::abandonPass()
{
    if (m_portal)
        m_portal->abandon();
}

void PortalHotkeys::setLostHandler(LostHandler handler)
{
    if (!m_portal)
        return;
    // A set lost after the portal restarted: the desktop's words where it
    // has some for why (its backend keeps the old sessions).
    m_portal->setLost([this, handler = std::move(handler)](const std::vector<int>& ids,
                                                           const std::string& reason) {
        std::string why;
        if (m_passReasonText && m_portal->lastAnswer() == PortalAnswer::StaleSessions) {
            PortalPassOutcome outcome;
            outcome.answer = PortalAnswer::StaleSessions;
            why = m_passReasonText(outcome);
        }
        if (handler)
            handler(ids, why.empty() ? reason : why);
    });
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
