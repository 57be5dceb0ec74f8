/*
 * Builds the framed messages for sway and reads its replies. SwayPayloadLength takes the size from
 * a header, so the caller knows how much to read before SwayCommandsSucceeded can judge the
 * payload. That payload is not parsed as JSON: the quoted key names are searched for, and what
 * follows their colon is examined.
 */
#include "app/platform/sway/SwayMessages.h"

#include <cstring>

namespace plivona {
namespace {

// Six bytes, which with two 4-byte numbers make the 14 of kSwayHeaderSize.
constexpr std::string_view kMagic = "i3-ipc";

void AppendNumber(std::string& out, std::uint32_t value)
{
    char bytes[4];
    std::memcpy(bytes, &value, sizeof bytes);
    out.append(bytes, sizeof bytes);
}

// The JSON string that starts at `pos` (just after its opening quote),
// escapes read as the character they escape.
std::string StringAt(std::string_view text, std::size_t pos)
{
    std::string out;
    for (; pos < text.size() && text[pos] != '"'; ++pos) {
        // Stepping over the backslash keeps an escaped quote from ending the string early.
        if (text[pos] == '\\' && pos + 1 < text.size())
            ++pos;
        out += text[pos];
    }
    return out;
}

std::size_t SkipSpaces(std::string_view text, std::size_t pos)
{
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\n' || text[pos] == '\t' || text[pos] == '\r'))
        ++pos;
    return pos;
}

} // namespace

std::string EncodeSwayMessage(std::uint32_t type, std::string_view payload)
{
    std::string out(kMagic);
    AppendNumber(out, static_cast<std::uint32_t>(payload.size()));
    AppendNumber(out, type);
    out.append(payload);
    return out;
}

std::optional<std::uint32_t> SwayPayloadLength(std::string_view header)
{
    // The size test comes first, so that the copy of bytes 6 to 9 below stays inside the header.
    if (header.size() < kSwayHeaderSize || header.substr(0, kMagic.size()) != kMagic)
        return std::nullopt;
    std::uint32_t length = 0;
    std::memcpy(&length, header.data() + kMagic.size(), sizeof length);
    return length;
}

bool SwayCommandsSucceeded(std::string_view reply, std::string* error)
{
    constexpr std::string_view kSuccess = "\"success\"";
    constexpr std::string_view kError = "\"error\"";
    // An answer without results, such as "[]", leaves `all` true, so `any` is needed to make it a
    // failure.
    bool any = false;
    bool all = true;
    for (std::size_t at = reply.find(kSuccess); at != std::string_view::npos;
         at = reply.find(kSuccess, at + 1)) {
        std::size_t pos = SkipSpaces(reply, at + kSuccess.size());
        // Without a colon the match is a value, not a key, and is passed over.
        if (pos >= reply.size() || reply[pos] != ':')
            continue;
        pos = SkipSpaces(reply, pos + 1);
        any = true;
        all = all && reply.substr(pos, 4) == "true";
    }
    if (error) {
        // Cleared first, so text from an earlier call does not remain when sway gives no reason.
        error->clear();
        const std::size_t at = reply.find(kError);
        if (at != std::string_view::npos) {
            std::size_t pos = SkipSpaces(reply, at + kError.size());
            if (pos < reply.size() && reply[pos] == ':') {
                pos = SkipSpaces(reply, pos + 1);
                if (pos < reply.size() && reply[pos] == '"')
                    *error = StringAt(reply, pos + 1);
            }
        }
    }
    return any && all;
}

} // namespace plivona
