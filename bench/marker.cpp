// The program the benchmark's hotkeys start: it creates the file named by
// PLIVONA_BENCH_MARKER and ends.  The benchmark waits for the file to be
// closed (inotify), so nothing needs to be written into it.
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

int main()
{
    const char* path = std::getenv("PLIVONA_BENCH_MARKER");
    if (!path)
        return 2;
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return 1;
    return close(fd) == 0 ? 0 : 1;
}
