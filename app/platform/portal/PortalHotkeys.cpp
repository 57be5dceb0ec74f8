#include "app/platform/portal/PortalHotkeys.h"

#include "app/platform/linux/MenuEntry.h"
#include "app/platform/portal/KdeRegistry.h"
#include "app/platform/portal/PortalShortcuts.h"
#include "bindings/BindingTable.h"
#include "bindings/KeyNames.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDir>
#include <QSaveFile>

#include <algorithm>
#include <cstddef>

namespace plivona {

PortalHotkeys::PortalHotkeys(const std::string& appId, std::function<void(int)> pressed,
                             DesktopHeld desktopHeld, PassReasonText passReasonText,
                             StaleSweep staleSweep, Compositor compositor, std::string program)
    : m_desktopHeld(std::move(desktopHeld)), m_passReasonText(std::move(passReasonText)),
      m_compositor(std::move(compositor)), m_program(std::move(program))
{
    // The desktop must find the menu entry before the first portal call.
    const QString self = QCoreApplication::applicationFilePath();
    if (!EnsureMenuEntry(appId, self.toStdString())) {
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
    const std::string unavailable = m_portal->unavailableReason();
    if (!unavailable.empty() && !m_linesRefusal.empty())
        return m_linesRefusal;
    return unavailable;
}

bool PortalHotkeys::takesOutsidePress(int id) const
{
    return std::find(m_linesBound.begin(), m_linesBound.end(), id) != m_linesBound.end();
}

// The lines go to a file of the compositor's syntax in the current folder,
// replaced whole (a temporary file beside it, then renamed).  They are the
// compositor's own text: UTF-8 with LF line ends.
void PortalHotkeys::writeCompositorLines(const std::vector<Services::HotKeyRequest>& requests)
{
    std::vector<CompositorBinding> bindings;
    for (const auto& request : requests)
        bindings.push_back({request.id, request.modifiers, request.vk});
    const std::vector<std::string> lines = CompositorBindingLines(m_compositor.kind, bindings, m_program);
    const QString path = QDir::current().absoluteFilePath(
        QString::fromStdString(CompositorBindingsFileName(m_compositor.kind)));
    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly);
    for (const std::string& line : lines)
        written = written && file.write((line + "\n").c_str(), qint64(line.size() + 1)) == qint64(line.size() + 1);
    written = written && file.commit();
    m_linesBound.clear();
    if (written)
        for (const auto& request : requests)
            if (!IsNoCombination(request.modifiers, request.vk))
                m_linesBound.push_back(request.id);
    m_linesRefusal = CompositorRefusalText(m_compositor, path.toStdString(), written);
}

std::string PortalHotkeys::passReason() const
{
    if (!m_portal)
        return {};
    if (m_portal->keptWithoutKey())
        return kKdeKeepsNoKeyText;
    if (m_passReasonText) {
        PortalPassOutcome outcome;
        outcome.heldByDesktop = m_heldByDesktop;
        outcome.heldByUser = m_heldByUser;
        outcome.heldByLayoutSwitch = m_heldBySwitch;
        outcome.infoHotkeyHeld = m_infoHeldBySwitch;
        outcome.layoutSwitch = m_switchName;
        if (m_heldByDesktop + m_heldByUser + m_heldBySwitch == 0) {
            outcome.answer = m_portal->lastAnswer();
            outcome.turnedOff = m_portal->turnedOff().size();
            outcome.noKey = m_portal->answeredWithoutKey();
        }
        if (std::string reason = m_passReasonText(outcome); !reason.empty())
            return reason;
    }
    // Any other portal answer than success is told, with its method.
    return m_portal->failedAnswer();
}

PortalHotkeys::~PortalHotkeys() = default;

bool PortalHotkeys::add(int id, unsigned modifiers, int vk)
{
    // The file of lines is the whole pass's.
    if (m_portal && !m_portal->unavailableReason().empty())
        return false;
    return addAll({{id, modifiers, vk}}).front();
}

std::vector<bool> PortalHotkeys::addAll(const std::vector<Services::HotKeyRequest>& requests)
{
    if (!m_portal)
        return std::vector<bool>(requests.size(), false);
    m_heldByDesktop = m_heldByUser = m_heldBySwitch = 0;
    m_infoHeldBySwitch = false;
    m_switchName.clear();
    const DesktopLayoutSwitch layoutSwitch = m_layoutSwitch ? m_layoutSwitch() : DesktopLayoutSwitch{};
    if (!m_desktopHeld && layoutSwitch.name.empty())
        return bindOrWriteLines(requests);
    // A pass with a combination the desktop holds fails whatever the
    // desktop says to the rest: those are refused here, and the desktop is
    // not asked at all (GNOME would ask the user to approve the rest
    // first).  So are those that hold both keys of the desktop's layout
    // switch (KDE answers them as bound and never delivers them).  The
    // rest is answered as the portal's rules would (a code outside the key
    // table and a combination or id asked twice are refused, the others
    // not), so that the report marks only what is wrong; the failed pass
    // withdraws it all, and nothing was bound.
    const std::vector<DesktopHeldCombination> held = m_desktopHeld ? m_desktopHeld()
                                                                   : std::vector<DesktopHeldCombination>{};
    std::vector<bool> answers(requests.size(), false);
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const auto& request = requests[i];
        const bool none = IsNoCombination(request.modifiers, request.vk);
        const bool valid = none || (IsKeyCode(request.vk) && request.modifiers <= 7);
        const bool twice = std::any_of(requests.begin(), requests.begin() + std::ptrdiff_t(i), [&](const auto& r) {
            return r.id == request.id || (!none && r.modifiers == request.modifiers && r.vk == request.vk);
        });
        answers[i] = valid && !twice;
        if (!none && !layoutSwitch.name.empty() && layoutSwitch.holds(request.modifiers)) {
            answers[i] = false;
            ++m_heldBySwitch;
            m_infoHeldBySwitch = m_infoHeldBySwitch || request.id == kInfoHotkeyId;
            m_switchName = layoutSwitch.name;
            continue;
        }
        const auto found = std::find_if(held.begin(), held.end(), [&](const DesktopHeldCombination& h) {
            return h.modifiers == request.modifiers && h.vk == request.vk;
        });
        if (found == held.end())
            continue;
        answers[i] = false;
        ++(found->usersOwn ? m_heldByUser : m_heldByDesktop);
    }
    if (m_heldByDesktop + m_heldByUser + m_heldBySwitch > 0)
        return answers;
    return bindOrWriteLines(requests);
}

// The portal is asked first, since only its answer tells whether it offers
// global shortcuts; a pass given up meanwhile ("Выход") ends there, without
// waiting for it again.  Where it offers none, the pass writes the lines of
// the compositor's own bindings instead.
std::vector<bool> PortalHotkeys::bindOrWriteLines(const std::vector<Services::HotKeyRequest>& requests)
{
    std::vector<bool> answers = m_portal->bind(requests);
    if (m_portal->knownUnavailable())
        writeCompositorLines(requests);
    return answers;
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
