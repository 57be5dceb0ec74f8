// Starts programs directly (never through a shell) and reaps them when they
// end.
#pragma once

#include <QObject>

#include <string>
#include <sys/types.h>
#include <vector>

class QTimer;

namespace plivona {

class ProgramStarter : public QObject {
    Q_OBJECT
public:
    explicit ProgramStarter(QObject* parent = nullptr);

    // Starts the program at `path` with no arguments in our current
    // directory, without waiting for it.  Returns false when it could not be
    // started; nothing is shown either way.
    bool start(const std::string& path);

private:
    void reapChildren();

    // Programs started without a pidfd, looked at now and then.
    std::vector<pid_t> m_children;
    QTimer* m_reapTimer = nullptr;
};

} // namespace plivona
