// The program the benchmark's hotkeys start: it writes the moment it began
// (CLOCK_REALTIME, nanoseconds) to the file named by PLIVONA_BENCH_MARKER,
// atomically, and ends.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

int main()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const char* path = std::getenv("PLIVONA_BENCH_MARKER");
    if (!path)
        return 2;
    char tmp[4096];
    std::snprintf(tmp, sizeof tmp, "%s.tmp", path);
    const int fd = open(tmp, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return 1;
    char text[32];
    const int n = std::snprintf(text, sizeof text, "%lld\n",
                                static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    const bool ok = write(fd, text, static_cast<size_t>(n)) == n;
    close(fd);
    return ok && std::rename(tmp, path) == 0 ? 0 : 1;
}
