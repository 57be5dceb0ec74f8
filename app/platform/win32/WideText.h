// Text at the Windows API boundary: the program's UTF-8 in, UTF-16 out for
// the wide-character (W) functions.  The ANSI (A) functions would read the
// bytes in the system's ANSI code page, which need not be 1251.
#pragma once

#include <string>

namespace plivona::win32 {

// Invalid UTF-8 sequences become U+FFFD; nothing is dropped silently.
std::wstring Widen(const std::string& utf8);
std::string Narrow(const std::wstring& utf16);

} // namespace plivona::win32
