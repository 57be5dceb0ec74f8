/*
 * Sends one command over a fresh Unix socket and reads one framed answer: the whole message goes
 * out, the fixed-size header comes back, and its length says how many payload bytes to read. A
 * step that fails ends the call with nothing, and the Socket destructor closes the descriptor on
 * each way out.
 */
#include "app/platform/sway/SwayIpc.h"

#include "app/platform/sway/SwayMessages.h"

#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace plivona {
namespace {

// Closes the socket at the end of the call, however it ends.
struct Socket {
    int fd;
    ~Socket()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

bool SendAll(int fd, const std::string& bytes)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a connection closed by the peer into an error return; otherwise
        // SIGPIPE would by default end the program.
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

bool ReceiveAll(int fd, std::string& out, std::size_t size)
{
    out.resize(size);
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::recv(fd, out.data() + got, size - got, 0);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero means the peer closed before `size` bytes came, so a partial answer counts as a
        // failure.
        if (n <= 0)
            return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

std::optional<std::string> RunSwayCommand(const std::string& socketPath, const std::string& command)
{
    sockaddr_un address{};
    // The >= leaves room for the terminating zero that memcpy copies along.
    if (socketPath.empty() || socketPath.size() >= sizeof address.sun_path)
        return std::nullopt;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    Socket socket{::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)};
    if (socket.fd < 0)
        return std::nullopt;
    // A send or recv that times out returns -1 with an errno other than EINTR, so its loop gives
    // up instead of retrying.
    timeval timeout{1, 0};
    ::setsockopt(socket.fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(socket.fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    if (::connect(socket.fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return std::nullopt;
    if (!SendAll(socket.fd, EncodeSwayMessage(kSwayRunCommand, command)))
        return std::nullopt;
    std::string header;
    if (!ReceiveAll(socket.fd, header, kSwayHeaderSize))
        return std::nullopt;
    const std::optional<std::uint32_t> length = SwayPayloadLength(header);
    // Checked before the read because ReceiveAll allocates the full announced length up front.
    constexpr std::uint32_t kMostAnswer = 1u << 20;
    if (!length || *length > kMostAnswer)
        return std::nullopt;
    std::string payload;
    if (!ReceiveAll(socket.fd, payload, *length))
        return std::nullopt;
    return payload;
}

} // namespace plivona
