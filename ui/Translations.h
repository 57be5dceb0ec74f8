// Qt's own Russian texts: the standard buttons, the file dialog, the line
// edits' context menu.  The program's own texts are Russian already.
#pragma once

class QCoreApplication;

namespace plivona {

// Loads and installs Qt's Russian translation from Qt's translations
// folder, with the few texts it lacks, and makes Russian the default locale;
// false when the translation is not installed (most standard texts then stay
// English).
bool InstallQtRussian(QCoreApplication& app);

} // namespace plivona
