// A lock that one process of the user holds at a time: a file in the user's
// runtime folder (XDG_RUNTIME_DIR, else a file of the user's own in the
// temporary folder) locked with flock.  The lock ends with the process,
// however it ends, and programs started by it do not inherit it.
#pragma once

#include <memory>
#include <string>

namespace plivona {

class UserLock {
public:
    // Takes the lock `name` for this process; null when another process of
    // the user holds it.  A lock that cannot be made at all (no folder to
    // hold it) counts as taken, so that the program is not locked out by it.
    static std::unique_ptr<UserLock> take(const std::string& name);
    ~UserLock();

    UserLock(const UserLock&) = delete;
    UserLock& operator=(const UserLock&) = delete;

private:
    explicit UserLock(int fd) : m_fd(fd) {}
    int m_fd;
};

} // namespace plivona
