// The portal's sessions that GNOME's portal backend keeps after the portal
// service (xdg-desktop-portal) restarted.  The service closes the sessions
// of a program at the backend when the program leaves or closes them; one
// that ended cannot, and the backend keeps them, with their keys taken from
// the shell.  A new session then binds the same keys in vain (the shell
// gives a key to one holder only), and the backend goes on telling the old
// session of each press, which no service passes on: the keys are dead
// until the backend restarts.  The program closes such sessions at the
// backend itself, as the service would have done.
#pragma once

#include <QDBusConnection>
#include <QString>

#include <vector>

namespace plivona {

// Closes at GNOME's backend the sessions in `own` (the program's, opened
// through a portal service that has since ended) and every session of a
// program that has left the bus; true when the backend then keeps none of
// them (or does not run).  Starts no backend.
bool CloseGnomeStaleSessions(QDBusConnection& bus, const std::vector<QString>& own);

} // namespace plivona
