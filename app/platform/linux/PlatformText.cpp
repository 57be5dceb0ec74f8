/*
 * Byte-wise text helpers with their own ASCII character tests, so the locale has no say. They
 * recognise URL schemes, escape the query of a mailto link and pack a kernel release into one
 * number.
 */
#include "app/platform/linux/PlatformText.h"

namespace plivona {

namespace {

bool IsAlpha(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsHexDigit(char c)
{
    return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

bool IsUnreserved(char c)
{
    return IsAlpha(c) || IsDigit(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

// Reads a decimal number at `pos`, advancing it; false when there is none.
bool ReadNumber(std::string_view text, std::size_t& pos, std::uint32_t& value)
{
    const std::size_t start = pos;
    std::uint64_t v = 0;
    while (pos < text.size() && IsDigit(text[pos])) {
        // Once v passes 32 bits it stops growing, so it cannot overflow, but the digits are still
        // consumed; the result is capped at 0xFFFFFFFF.
        if (v <= 0xFFFFFFFFu)
            v = v * 10 + static_cast<unsigned>(text[pos] - '0');
        ++pos;
    }
    value = v > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(v);
    return pos > start;
}

} // namespace

bool HasUrlScheme(std::string_view target)
{
    if (target.empty() || !IsAlpha(target[0]))
        return false;
    std::size_t i = 1;
    while (i < target.size()
           && (IsAlpha(target[i]) || IsDigit(target[i]) || target[i] == '+' || target[i] == '-'
               || target[i] == '.'))
        ++i;
    // For "C:\x" i stays 1 and the test fails; for "mailto:a" i is 6 and stands on the colon.
    return i >= 2 && i < target.size() && target[i] == ':';
}

std::string EncodeMailtoLink(std::string_view link)
{
    const std::size_t query = link.find('?');
    if (query == std::string_view::npos)
        return std::string(link);
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out(link.substr(0, query + 1));
    for (std::size_t i = query + 1; i < link.size(); ++i) {
        const char c = link[i];
        if (IsUnreserved(c) || c == '=' || c == '&') {
            out += c;
        } else if (c == '%' && i + 2 < link.size() && IsHexDigit(link[i + 1])
                   && IsHexDigit(link[i + 2])) {
            // Only the percent sign is copied here; its two hex digits pass as unreserved on the
            // next rounds. So "%20" stays, while "100%" becomes "100%25".
            out += c;
        } else {
            const auto byte = static_cast<unsigned char>(c);
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
    return out;
}

std::uint32_t EncodeKernelVersion(std::string_view release)
{
    std::uint32_t parts[3] = {0, 0, 0};
    std::size_t pos = 0;
    for (int i = 0; i < 3; ++i) {
        if (!ReadNumber(release, pos, parts[i]))
            break;
        if (pos >= release.size() || release[pos] != '.')
            break;
        ++pos;
    }
    // "5.15.167" gives 5 | 15 << 8 | 167 << 16 = 0x00A70F05. Each part is masked to its field, so
    // a large one loses its high bits instead of spilling into the next.
    return (parts[0] & 0xFFu) | (parts[1] & 0xFFu) << 8 | (parts[2] & 0xFFFFu) << 16;
}

} // namespace plivona
