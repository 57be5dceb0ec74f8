// The sessions a portal service left behind, for PortalShortcuts.  When the
// portal's service ends, the desktop's backend may keep its sessions with
// their keys (GNOME's does): the program notes its own sessions of the
// ended service, and each bind first has the desktop's sweep
// (setStaleSweep; GNOME's is gnome/GnomeStaleSessions.h) close them, or
// binds nothing where it cannot, since the old sessions would keep the
// keys dead.
#include "app/platform/portal/PortalShortcuts.h"

namespace plivona {

// The ended service closed none of the program's sessions at the desktop's
// backend (GNOME's keeps them).
void PortalShortcuts::keepStaleSessions()
{
    for (const QString* session : {&m_session, &m_checker})
        if (!session->isEmpty())
            m_staleSessions.push_back(*session);
}

// Closes the program's sessions of an ended portal service where the
// desktop keeps them; false where they could not be closed, and then
// nothing is held and lastAnswer() says why.
bool PortalShortcuts::sweepStaleSessions()
{
    if (m_staleSweep && !m_staleSweep(m_bus, m_staleSessions)) {
        closeHeld();
        m_held.clear();
        m_lastAnswer = PortalAnswer::StaleSessions;
        return false;
    }
    m_staleSessions.clear();
    return true;
}

} // namespace plivona
