// A lock that one process of the user holds at a time: a file of the user's
// own in the temporary folder, locked with flock.  Its place does not depend
// on the environment (a copy started without XDG_RUNTIME_DIR finds the same
// file).  The lock ends with the process, however it ends, and programs
// started by it do not inherit it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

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

// The name of the lock of `appId` for the X display `display` (DISPLAY, may
// be empty): the display's name kept to letters, digits, '.' and '-', so that
// each X server (each of a user's sessions without a session bus) has its
// own.
std::string UserLockName(std::string_view appId, std::string_view display);

} // namespace plivona
