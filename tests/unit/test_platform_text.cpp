// The Qt-free text helpers of the Linux backend.
#include "app/platform/linux/PlatformText.h"
#include "help/Contact.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace plivona {
namespace {

// One letter before the colon is a drive, as in C:\, hence the minimum of two. The part before the
// colon must start with a letter and hold no space or slash; nothing needs to follow it, so
// "news:" passes.
TEST(PlatformTextTest, UrlSchemeNeedsTwoOrMoreSchemeCharactersAndAColon)
{
    const std::pair<const char*, bool> cases[] = {
        {"http://example.org", true},   {"https://example.org/a b", true},
        {"mailto:someone@example.org", true}, {"MAILTO:x@y.z", true},
        {"svn+ssh://host/repo", true},  {"news:", true},
        {"C:\\Program Files\\a.exe", false}, {"c:/x", false},
        {"/usr/bin/xterm", false},      {"./http:x", false},
        {"notes.txt", false},           {"1http://x", false},
        {"", false},                    {"   ", false},
        {"my file:1", false},           {"http//example.org", false},
    };
    for (const auto& [target, expected] : cases)
        EXPECT_EQ(HasUrlScheme(target), expected) << target;
}

// Only the text after the first "?" changes, and & and = stay as separators. A percent sign
// followed by two hex digits is kept as an escape, otherwise it becomes %25: "50%25 off" gives
// "50%25%20off", "100% sure" gives "100%25%20sure".
TEST(PlatformTextTest, MailtoQueryIsPercentEncodedAsUtf8)
{
    const std::pair<const char*, const char*> cases[] = {
        {"mailto:plivona@example.org", "mailto:plivona@example.org"},
        {"mailto:a@b.c?subject=x y", "mailto:a@b.c?subject=x%20y"},
        // "Отзыв" in UTF-8
        {"mailto:a@b.c?subject=\xD0\x9E\xD1\x82\xD0\xB7\xD1\x8B\xD0\xB2 Plivona",
         "mailto:a@b.c?subject=%D0%9E%D1%82%D0%B7%D1%8B%D0%B2%20Plivona"},
        {"mailto:a@b.c?subject=a&body=b c", "mailto:a@b.c?subject=a&body=b%20c"},
        {"mailto:a@b.c?subject=50%25 off", "mailto:a@b.c?subject=50%25%20off"},
        {"mailto:a@b.c?subject=100% sure", "mailto:a@b.c?subject=100%25%20sure"},
        {"mailto:a@b.c?subject=#1+2?", "mailto:a@b.c?subject=%231%2B2%3F"},
        {"mailto:a@b.c?subject=end%", "mailto:a@b.c?subject=end%25"},
        {"mailto:a@b.c?", "mailto:a@b.c?"},
    };
    for (const auto& [link, expected] : cases)
        EXPECT_EQ(EncodeMailtoLink(link), expected) << link;
}

TEST(PlatformTextTest, ContactLinksBecomeValidMailtoAddresses)
{
    // The address comes from the macro, so the expectations follow a changed address while the
    // subject stays pinned byte for byte.
    const std::string address = PLIVONA_CONTACT_ADDRESS;
    EXPECT_EQ(EncodeMailtoLink(AboutMailLink()),
              "mailto:" + address + "?subject=%D0%9A%D0%BE%D0%BD%D1%82%D0%B0%D0%BA%D1%82%3A%3C1%2F1%3E");
    EXPECT_EQ(EncodeMailtoLink(ReportMailLink()),
              "mailto:" + address +
                  "?subject=%D0%9A%D0%BD%D0%BE%D0%BF%D0%BE%D1%87%D0%BD%D1%8B%D0%B9%20"
                  "%D0%B3%D0%BB%D1%8E%D0%BA%20%3C1%2F1%3E");
}

// Major sits in bits 0 to 7, minor in 8 to 15 and patch from 16 up: 5.15.133 gives 5 + 3840 +
// 8716288 = 8720133.
TEST(PlatformTextTest, KernelReleaseGivesMajorMinorAndPatchInGetVersionLayout)
{
    auto v = [](std::uint32_t major, std::uint32_t minor, std::uint32_t build) {
        return major | minor << 8 | build << 16;
    };
    // Each number ends at its first non-digit, a fourth is dropped, absent ones are 0, and text
    // without a leading number gives 0. A patch above 65535 keeps its low 16 bits, 70000 becoming
    // 4464.
    const std::pair<const char*, std::uint32_t> cases[] = {
        {"6.1.0-18-amd64", v(6, 1, 0)},
        {"5.15.133.1-microsoft-standard-WSL2", v(5, 15, 133)},
        {"4.19.304", v(4, 19, 304)},
        {"6.18.44-fc-v1782", v(6, 18, 44)},
        {"3.2", v(3, 2, 0)},
        {"6", v(6, 0, 0)},
        {"2.6.32-754.el6.x86_64", v(2, 6, 32)},
        {"5.4.70000", v(5, 4, 70000 & 0xFFFF)},
        {"", 0},
        {"unknown", 0},
    };
    for (const auto& [release, expected] : cases)
        EXPECT_EQ(EncodeKernelVersion(release), expected) << release;
}

} // namespace
} // namespace plivona
