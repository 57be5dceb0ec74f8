#include "app/platform/linux/ProgramStarter.h"

#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace plivona {

ProgramStarter::ProgramStarter(QObject* parent)
    : QObject(parent)
{
}

// Starts a program with no arguments in our current directory, in a session
// of its own, without waiting for it.  posix_spawn (vfork underneath) keeps
// the start quick however large this process is.
bool ProgramStarter::start(const std::string& path)
{
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    // Dispositions set to "ignore" would survive the exec.
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int sig : {SIGPIPE, SIGHUP, SIGINT, SIGQUIT, SIGCHLD, SIGTERM, SIGTTIN, SIGTTOU, SIGTSTP,
                    SIGUSR1, SIGUSR2, SIGALRM})
        sigaddset(&defaults, sig);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr,
                             POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    posix_spawn_file_actions_addclosefrom_np(&actions, 3); // only stdin, stdout, stderr pass
#endif

    std::string arg0 = path;
    char* argv[] = {arg0.data(), nullptr};
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, path.c_str(), &actions, &attr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (rc != 0)
        return false; // nothing is shown when the start fails

    // Reap the child when it ends: through a pidfd where the kernel has one,
    // otherwise by looking now and then.
#ifdef SYS_pidfd_open
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (pidfd >= 0) {
        auto* notifier = new QSocketNotifier(pidfd, QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [notifier, pid, pidfd] {
            notifier->setEnabled(false);
            ::waitpid(pid, nullptr, WNOHANG);
            ::close(pidfd);
            notifier->deleteLater();
        });
        return true;
    }
#endif
    m_children.push_back(pid);
    if (!m_reapTimer) {
        m_reapTimer = new QTimer(this);
        m_reapTimer->setInterval(1000);
        connect(m_reapTimer, &QTimer::timeout, this, &ProgramStarter::reapChildren);
    }
    m_reapTimer->start();
    return true;
}

void ProgramStarter::reapChildren()
{
    m_children.erase(std::remove_if(m_children.begin(), m_children.end(),
                                    [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; }),
                     m_children.end());
    if (m_children.empty() && m_reapTimer)
        m_reapTimer->stop();
}

} // namespace plivona
