#include "app/platform/x11/SessionRestart.h"

#include <QGuiApplication>
#include <QSessionManager>

namespace plivona {

void KeepOutOfSavedSessions(QGuiApplication& app)
{
    // A save at log-out asks for the program's data first, any other save
    // only for its state: both answers carry the hint.
    const auto never = [](QSessionManager& manager) {
        manager.setRestartHint(QSessionManager::RestartNever);
    };
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app, never, Qt::DirectConnection);
    QObject::connect(&app, &QGuiApplication::saveStateRequest, &app, never, Qt::DirectConnection);
}

} // namespace plivona
