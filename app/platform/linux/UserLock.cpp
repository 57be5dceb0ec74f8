/*
 * Takes a non-blocking exclusive flock on a per-user file and keeps the descriptor in the returned
 * object, so that the lock lasts until that object is destroyed or the process ends. Null means
 * only that the lock was found held; every other failure gives an object with descriptor -1, which
 * locks nothing.
 */
#include "app/platform/linux/UserLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plivona {

std::unique_ptr<UserLock> UserLock::take(const std::string& name)
{
    const std::string path = "/tmp/" + name + "-" + std::to_string(::getuid()) + ".lock";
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
        // Read before close, which may overwrite errno.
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

std::string UserLockName(std::string_view appId, std::string_view display)
{
    std::string name(appId);
    if (display.empty())
        return name;
    name += "-display-";
    // A '/' from a display name would lead the lock's path into another folder; ":0.0" becomes
    // "_0.0".
    for (const char c : display) {
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                          c == '.' || c == '-';
        name += kept ? c : '_';
    }
    return name;
}

} // namespace plivona
