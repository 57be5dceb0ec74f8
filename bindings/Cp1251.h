// Windows-1251 <-> UTF-8, lossless for all 256 byte values.
//
// The files of the program are in the Windows Cyrillic code page.  The one
// byte value that the code page leaves undefined, 0x98, maps to the C1
// control character of the same value (U+0098), so any file read and written
// again keeps every byte.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace plivona::Cp1251 {

// Bytes in code page 1251 to UTF-8.
std::string decode(std::string_view bytes);

// UTF-8 to code page 1251; nullopt when a character has no byte in the code
// page or the UTF-8 is malformed (cut, overlong, a surrogate, past U+10FFFF).
std::optional<std::string> encode(std::string_view utf8);

// As encode, but characters without a byte become '?'.  Only for comparing
// or measuring, never for writing.
std::string encodeLossy(std::string_view utf8);

// Number of characters (code points) in a UTF-8 text.
std::size_t length(std::string_view utf8);
// The first `count` characters of a UTF-8 text.
std::string left(std::string_view utf8, std::size_t count);

} // namespace plivona::Cp1251
