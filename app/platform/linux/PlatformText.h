// Small Qt-free text helpers of the Linux backend.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace plivona {

// Whether `target` starts with a URL scheme ("http:", "mailto:", ...).  A
// single letter before the colon does not count: that is a drive name.
bool HasUrlScheme(std::string_view target);

// A "mailto:" link made valid for the desktop's opener: everything after the
// first '?' (subject, body, ...) is percent-encoded as UTF-8, keeping '=' and
// '&' as separators and escapes that are already there.  The address part is
// left alone.
std::string EncodeMailtoLink(std::string_view link);

// The version value of a running Linux kernel, from its release text
// ("6.1.0-18-amd64").  It follows the layout of Windows' GetVersion: major in
// the low byte, minor in the next byte, the build (here the patch level) in
// the high word.  Missing parts count as 0.
std::uint32_t EncodeKernelVersion(std::string_view release);

} // namespace plivona
