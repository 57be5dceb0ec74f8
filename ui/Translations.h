// Qt's own Russian texts: the standard buttons, the file dialog, the line
// edits' context menu.  The program's own texts are Russian already.
#pragma once

class QCoreApplication;

namespace plivona {

// Loads and installs Qt's Russian translation from Qt's translations
// folder; false when it is not installed (the standard texts then stay
// English).
bool InstallQtRussian(QCoreApplication& app);

} // namespace plivona
