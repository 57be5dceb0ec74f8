#include "app/platform/linux/ProgramStarter.h"

#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <spawn.h>
#include <sys/epoll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace plivona {

ProgramStarter::ProgramStarter(QObject* parent)
    : QObject(parent)
{
    m_epoll = ::epoll_create1(EPOLL_CLOEXEC);
    if (m_epoll >= 0) {
        m_epollNotifier = new QSocketNotifier(m_epoll, QSocketNotifier::Read, this);
        connect(m_epollNotifier, &QSocketNotifier::activated, this, &ProgramStarter::reapEnded);
    }
}

// Programs still running go on without us; their pidfds are closed and they
// are reaped by whoever inherits them.
ProgramStarter::~ProgramStarter()
{
    for (const auto& [pidfd, pid] : m_watched)
        ::close(pidfd);
    if (m_epoll >= 0)
        ::close(m_epoll);
}

// Starts a program with no arguments in our current directory without waiting
// for it.  posix_spawn (vfork underneath) keeps the start quick however large
// this process is.
//
// The program gets a process group of its own: the signals of the terminal
// Plivona may have been started from (Ctrl+C, Ctrl+\, a hang-up sent to the
// job) go to Plivona's group and never reach it, and it outlives Plivona.  A
// new session would do the same but makes the start several times slower.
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
    posix_spawnattr_setpgroup(&attr, 0); // a group led by the program itself
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK
                                        | POSIX_SPAWN_SETSIGDEF);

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

    // Presses queued behind this one are started before the event loop gets
    // round to the exit notices: reap what has ended now.
    reapEnded();
    if (!m_children.empty())
        reapChildren();
    if (rc != 0)
        return false; // nothing is shown when the start fails

    // Reap the child when it ends: through a pidfd where the kernel has one,
    // otherwise by looking now and then.
#ifdef SYS_pidfd_open
    if (m_epoll >= 0) {
        const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
        if (pidfd >= 0) {
            epoll_event event{};
            event.events = EPOLLIN;
            event.data.fd = pidfd;
            if (::epoll_ctl(m_epoll, EPOLL_CTL_ADD, pidfd, &event) == 0) { // pidfds are close-on-exec
                m_watched.emplace(pidfd, pid);
                return true;
            }
            ::close(pidfd);
        }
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

// Reaps every watched program that has ended; costs nothing for those still
// running.
void ProgramStarter::reapEnded()
{
    if (m_epoll < 0 || m_watched.empty())
        return;
    epoll_event events[64];
    for (;;) {
        const int n = ::epoll_wait(m_epoll, events, 64, 0);
        if (n <= 0)
            return;
        for (int i = 0; i < n; ++i) {
            const int pidfd = events[i].data.fd;
            const auto it = m_watched.find(pidfd);
            if (it == m_watched.end())
                continue;
            ::waitpid(it->second, nullptr, WNOHANG);
            ::epoll_ctl(m_epoll, EPOLL_CTL_DEL, pidfd, nullptr);
            ::close(pidfd);
            m_watched.erase(it);
        }
        if (n < 64)
            return;
    }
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
