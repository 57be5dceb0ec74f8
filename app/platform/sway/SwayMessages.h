// The messages of sway's IPC (the i3 protocol: "i3-ipc", the payload's
// length and the message type as 32-bit numbers of the machine's byte order,
// then the payload), and what its answer to commands says.  Qt-free.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plivona {

inline constexpr std::uint32_t kSwayRunCommand = 0;
inline constexpr std::size_t kSwayHeaderSize = 14;

// The bytes of one message to sway.
std::string EncodeSwayMessage(std::uint32_t type, std::string_view payload);

// The payload's length of a message header (kSwayHeaderSize bytes); nothing
// where it is no header of sway's.
std::optional<std::uint32_t> SwayPayloadLength(std::string_view header);

// Sway answers RUN_COMMAND with one object per command,
// [{"success": true}, {"success": false, "error": "..."}]: true when there
// is at least one and every one succeeded.  `error` gets the first error
// text sway gave, where there is one.
bool SwayCommandsSucceeded(std::string_view reply, std::string* error = nullptr);

} // namespace plivona
