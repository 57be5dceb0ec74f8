/*
 * Converts text one character at a time through a Unicode code point, in both directions. Decoding
 * maps each byte to a code point and appends its UTF-8 bytes; encoding parses UTF-8 back to a code
 * point and looks for its byte. The strict and the lossy encoder share that parser and lookup and
 * differ only in how they treat a failure. Measuring and cutting skip the parser and look only at
 * lead bytes. No state is kept between calls.
 */
#include "bindings/Cp1251.h"

#include <array>
#include <cstdint>

namespace plivona::Cp1251 {
namespace {

// Code points of the bytes 0x80..0xFF.  The byte 0x98, undefined in the code
// page, keeps its own value.
constexpr std::array<char32_t, 128> kHigh{
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // B8
};

// ASCII and the 64 letters from 0xC0 up are computed, so the table is read only for 0x80..0xBF;
// its upper half is left zero-filled.
char32_t toUnicode(unsigned char b)
{
    if (b < 0x80)
        return b;
    if (b >= 0xC0)
        return 0x0410 + (b - 0xC0); // А..я
    return kHigh[b - 0x80];
}

std::optional<unsigned char> fromUnicode(char32_t c)
{
    if (c < 0x80)
        return static_cast<unsigned char>(c);
    if (c >= 0x0410 && c <= 0x044F)
        return static_cast<unsigned char>(0xC0 + (c - 0x0410));
    // Stops at 64 because the entries past it are zero fillers, not code points. The byte is the
    // index plus 0x80: U+20AC stands at index 8 and gives 0x88.
    for (std::size_t i = 0; i < 64; ++i)
        if (kHigh[i] == c)
            return static_cast<unsigned char>(0x80 + i);
    return std::nullopt;
}

// The lead byte tells the length and each later byte carries six bits: U+20AC becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Reads one code point at `i`, advancing it; nullopt on malformed input.
std::optional<char32_t> nextCodePoint(std::string_view s, std::size_t& i)
{
    // Needs `i` inside the text. Each path moves `i` forward, failures included, so the callers'
    // loops end.
    const auto b0 = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t c = 0;
    if (b0 < 0x80) {
        ++i;
        return b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        c = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        c = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        c = b0 & 0x07;
    } else {
        ++i;
        return std::nullopt;
    }
    // A character cut off by the end of the text uses up the rest, so the lossy encoder writes one
    // '?' for it.
    if (i + extra >= s.size()) {
        i = s.size();
        return std::nullopt;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            // Stops on the offending byte, not past it, since it may begin the next character: D0
            // 41 fails once, then yields 'A'.
            i += k;
            return std::nullopt;
        }
        c = (c << 6) | (b & 0x3F);
    }
    i += extra + 1;
    // Overlong forms (C0 80 for NUL, C1 81 for 'A'), UTF-16 surrogates and
    // values past U+10FFFF are malformed: each character has exactly one
    // encoding.
    constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    // `extra` picks the smallest value that needs that many bytes; C0 80 decodes to 0, below 0x80,
    // and is refused.
    if (c < kSmallest[extra] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
        return std::nullopt;
    return c;
}

} // namespace

std::string decode(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char ch : bytes)
        appendUtf8(out, toUnicode(static_cast<unsigned char>(ch)));
    return out;
}

// One failing character discards the whole result, so a caller never gets partial text.
std::optional<std::string> encode(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = nextCodePoint(utf8, i);
        if (!c)
            return std::nullopt;
        const auto b = fromUnicode(*c);
        if (!b)
            return std::nullopt;
        out += static_cast<char>(*b);
    }
    return out;
}

std::string encodeLossy(std::string_view utf8)
{
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = nextCodePoint(utf8, i);
        const auto b = c ? fromUnicode(*c) : std::nullopt;
        out += b ? static_cast<char>(*b) : '?';
    }
    return out;
}

// Counts the bytes that are not continuation bytes (10xxxxxx), without checking that the UTF-8 is
// well formed.
std::size_t length(std::string_view utf8)
{
    std::size_t n = 0;
    for (char ch : utf8)
        if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80)
            ++n;
    return n;
}

std::string left(std::string_view utf8, std::size_t count)
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) {
            // Cuts only where the next character starts, so the last one kept retains all its
            // bytes.
            if (n == count)
                return std::string(utf8.substr(0, i));
            ++n;
        }
    }
    return std::string(utf8);
}

} // namespace plivona::Cp1251
