// X11 session managers (xfce4-session, ksmserver) save the programs of a
// session and start them again at the next log-in, with -session ID in the
// home folder, beside the copy the program's autostart entry starts.  The
// program asks them not to: every save it answers is marked RestartNever.
// Qt speaks to the session manager on its xcb platform when SESSION_MANAGER
// is set; elsewhere nothing asks.
#pragma once

class QGuiApplication;

namespace plivona {

void KeepOutOfSavedSessions(QGuiApplication& app);

} // namespace plivona
