#include "app/platform/linux/UserLock.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plivona {

std::unique_ptr<UserLock> UserLock::take(const std::string& name)
{
    std::string path;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime)
        path = std::string(runtime) + "/" + name + ".lock";
    else
        path = "/tmp/" + name + "-" + std::to_string(::getuid()) + ".lock";
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return std::unique_ptr<UserLock>(new UserLock(-1));
    // In the shared temporary folder the file must be the user's own.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_uid != ::getuid()) {
        ::close(fd);
        return std::unique_ptr<UserLock>(new UserLock(-1));
    }
    int locked;
    do
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        return held ? nullptr : std::unique_ptr<UserLock>(new UserLock(-1));
    }
    return std::unique_ptr<UserLock>(new UserLock(fd));
}

UserLock::~UserLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

} // namespace plivona
