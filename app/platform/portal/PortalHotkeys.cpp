#include "app/platform/portal/PortalHotkeys.h"

#include "app/platform/linux/MenuEntry.h"
#include "app/platform/portal/PortalShortcuts.h"

#include "bindings/KeyNames.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDir>
#include <QSaveFile>

#include <algorithm>

namespace plivona {

PortalHotkeys::PortalHotkeys(const std::string& appId, std::function<void(int)> pressed,
                             DesktopHeld desktopHeld, TurnedOffText turnedOffText,
                             Compositor compositor, std::string program)
    : m_desktopHeld(std::move(desktopHeld)), m_turnedOffText(std::move(turnedOffText)),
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
    if (m_turnedOffText && !m_portal->turnedOff().empty())
        return m_turnedOffText(m_portal->turnedOff().size());
    // Any portal answer other than success is told, with its method.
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
    if (!m_portal->unavailableReason().empty()) {
        writeCompositorLines(requests);
        return std::vector<bool>(requests.size(), false);
    }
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
