// Starts programs directly (never through a shell) and reaps them when they
// end.
#pragma once

#include <QObject>

#include <string>
#include <sys/types.h>
#include <unordered_map>
#include <vector>

class QSocketNotifier;
class QTimer;

namespace plivona {

class ProgramStarter : public QObject {
    Q_OBJECT
public:
    explicit ProgramStarter(QObject* parent = nullptr);
    ~ProgramStarter() override;

    ProgramStarter(const ProgramStarter&) = delete;
    ProgramStarter& operator=(const ProgramStarter&) = delete;

    // Starts the program at `path` with no arguments in our current
    // directory, in a process group of its own, without waiting for it.
    // Returns false when it could not be started; nothing is shown either way.
    // Programs that have ended meanwhile are reaped on every start, so that a
    // burst of presses leaves no pile of zombies or open descriptors behind.
    bool start(const std::string& path);

private:
    void reapEnded();
    void reapChildren();

    // Every started program's pidfd sits in one epoll set, watched by one
    // notifier; the set tells which ones have ended.
    int m_epoll = -1;
    QSocketNotifier* m_epollNotifier = nullptr;
    std::unordered_map<int, pid_t> m_watched; // pidfd -> pid

    // Programs started without a pidfd, looked at now and then.
    std::vector<pid_t> m_children;
    QTimer* m_reapTimer = nullptr;
};

} // namespace plivona
