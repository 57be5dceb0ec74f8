/*
 * Makes sure a desktop entry with the given id can be found, and writes one for the user when the
 * search fails. EnsureMenuEntry builds the list of data folders, stops at the first that holds the
 * entry, and otherwise creates it in the user's own folder, with ExecArgument quoting the program
 * path for the Exec line.
 */
#include "app/platform/linux/MenuEntry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QString>

namespace plivona {
namespace {

// A path in an Exec line: quoted, with the characters the desktop entry
// format reserves inside quotes escaped.
QString ExecArgument(const QString& path)
{
    QString quoted;
    for (const QChar c : path) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
            c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    // A percent sign is a field code even inside quotes.
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

bool EnsureMenuEntry(const std::string& appId, const std::string& program)
{
    const QString name = QStringLiteral("applications/") + QString::fromStdString(appId) +
                         QStringLiteral(".desktop");
    QString home = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative value is ignored like an unset one, so the result never depends on the current
    // directory.
    if (home.isEmpty() || !QDir::isAbsolutePath(home))
        home = QDir::homePath() + QStringLiteral("/.local/share");
    QStringList folders{home};
    QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dirs.isEmpty())
        dirs = QStringLiteral("/usr/local/share:/usr/share");
    for (const QString& dir : dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(dir))
            folders << dir;
    // Only the presence of a regular file counts; its Exec line is not compared with `program`, so
    // an existing entry is never rewritten.
    for (const QString& folder : folders)
        if (QFileInfo(folder + QLatin1Char('/') + name).isFile())
            return true;

    if (!QDir().mkpath(home + QStringLiteral("/applications")))
        return false;
    // QSaveFile writes to a temporary file and renames it on commit, so a half-written entry never
    // appears under the real name.
    QSaveFile file(home + QLatin1Char('/') + name);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QString text = QStringLiteral(
                             "[Desktop Entry]\n"
                             "Type=Application\n"
                             "Name=Plivona\n"
                             "GenericName=Hotkeys\n"
                             "GenericName[ru]=Горячие клавиши\n"
                             "Comment=System-wide hotkeys for programs, standard commands, folders and web pages\n"
                             "Comment[ru]=Горячие клавиши для программ, стандартных команд, папок и интернет страниц\n"
                             "Exec=%1\n"
                             "Icon=plivona\n"
                             "Terminal=false\n"
                             "Categories=Utility;\n")
                             .arg(ExecArgument(QString::fromStdString(program)));
    file.write(text.toUtf8());
    // An earlier write error makes commit fail too, which is why the result of write is not looked
    // at.
    return file.commit();
}

} // namespace plivona
