/*
 * Runs the gsettings tool and blocks the caller until it ends or its time is up.
 */
#include "app/platform/gnome/GnomeSettings.h"

#include <QProcess>

namespace plivona {

std::optional<QByteArray> Gsettings(const QStringList& arguments)
{
    QProcess gsettings;
    gsettings.start(QStringLiteral("gsettings"), arguments);
    // Also false when the tool could not be started at all.
    if (!gsettings.waitForFinished(3000)) {
        gsettings.kill();
        gsettings.waitForFinished(1000);
        return std::nullopt;
    }
    if (gsettings.exitStatus() != QProcess::NormalExit || gsettings.exitCode() != 0)
        return std::nullopt;
    return gsettings.readAllStandardOutput();
}

} // namespace plivona
