// What the hotkey benchmarks share: the clock, the figures, the program's
// configuration file, and the watch on the markers the targets write.
#pragma once

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace bench {

inline double NowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

inline void SleepMs(double ms)
{
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(ms / 1000);
    ts.tv_nsec = static_cast<long>((ms - static_cast<double>(ts.tv_sec) * 1000) * 1e6);
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

// Nearest-rank percentile; p in (0, 1].
inline double Percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const auto rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(v.size())));
    return v[std::clamp<std::size_t>(rank, 1, v.size()) - 1];
}

inline double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

inline bool WriteFile(const std::string& path, const std::string& bytes, mode_t mode = 0644)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << bytes;
    f.close();
    return f.good() && chmod(path.c_str(), mode) == 0;
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// Starts `argv` in `dir` (unless empty) with PLIVONA_BENCH_MARKER set and
// the `env` pairs; output goes to `log`.
inline pid_t Start(const std::vector<std::string>& argv, const std::string& dir,
                   const std::string& marker, const std::string& log,
                   const std::vector<std::pair<const char*, const char*>>& env = {})
{
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    if (!dir.empty() && chdir(dir.c_str()) != 0)
        _exit(126);
    setenv("PLIVONA_BENCH_MARKER", marker.c_str(), 1);
    for (const auto& [name, value] : env)
        setenv(name, value, 1);
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (out >= 0) {
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        close(out);
    }
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
}

// Config.pv for plivona: `set` gives (line index, text) pairs over the empty
// configuration (every binding unbound).  Fifty lines, Windows-1251, CR LF.
inline std::string PlivonaConfig(const std::vector<std::pair<int, std::string>>& set)
{
    const std::string none = "\xCD\xE5\xF2"; // "Нет" in Windows-1251
    std::vector<std::string> lines(50, none);
    lines[0] = "Config*Plvn_V1.0*->Start";
    for (int i : {11, 12, 13, 14, 15, 28, 29, 30, 31, 32, 33})
        lines[static_cast<std::size_t>(i)].clear();
    for (int i = 44; i <= 48; ++i)
        lines[static_cast<std::size_t>(i)] = "FALSE";
    lines[49] = "End_Config";
    for (const auto& [index, text] : set)
        lines[static_cast<std::size_t>(index)] = text;
    std::string text;
    for (const std::string& l : lines)
        text += l + "\r\n";
    return text;
}

// Watches the markers' folder for files closed after writing.
class MarkerWatch {
public:
    explicit MarkerWatch(const std::string& dir)
        : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (m_fd >= 0 && inotify_add_watch(m_fd, dir.c_str(), IN_CLOSE_WRITE) < 0) {
            close(m_fd);
            m_fd = -1;
        }
    }
    ~MarkerWatch()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    MarkerWatch(const MarkerWatch&) = delete;
    MarkerWatch& operator=(const MarkerWatch&) = delete;
    bool ok() const { return m_fd >= 0; }

    // Forgets what has come so far; returns how many markers that was.
    int drain()
    {
        int n = 0;
        while (auto name = next(0))
            n += !name->empty();
        return n;
    }

    // Waits until `name` is written; the moment it was seen, or nothing after
    // `timeoutMs`.  Other markers seen meanwhile are counted in `strays`.
    std::optional<double> wait(const std::string& name, double timeoutMs, int& strays)
    {
        const double end = NowMs() + timeoutMs;
        for (;;) {
            const double left = end - NowMs();
            if (left <= 0)
                return std::nullopt;
            auto got = next(static_cast<int>(left) + 1);
            if (!got)
                continue;
            if (*got == name)
                return NowMs();
            if (!got->empty())
                ++strays;
        }
    }

private:
    // The next event's file name ("" for a read that gave none yet), or
    // nothing when none came within `timeoutMs`.
    std::optional<std::string> next(int timeoutMs)
    {
        if (m_pos >= m_len) {
            pollfd p{m_fd, POLLIN, 0};
            if (poll(&p, 1, timeoutMs) <= 0)
                return std::nullopt;
            const ssize_t n = read(m_fd, m_buf, sizeof m_buf);
            if (n <= 0)
                return std::string();
            m_len = static_cast<std::size_t>(n);
            m_pos = 0;
        }
        inotify_event ev{};
        std::memcpy(&ev, m_buf + m_pos, sizeof ev);
        const char* name = m_buf + m_pos + sizeof(inotify_event);
        m_pos += sizeof(inotify_event) + ev.len;
        return ev.len ? std::string(name) : std::string();
    }

    int m_fd;
    alignas(inotify_event) char m_buf[4096];
    std::size_t m_len = 0;
    std::size_t m_pos = 0;
};

} // namespace bench
