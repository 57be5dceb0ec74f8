// The two contact links and their encoding for the Linux desktop's opener.
#include "help/Contact.h"

#include <gtest/gtest.h>

#include <string>

namespace plivona {
namespace {

const std::string kAddress = PLIVONA_CONTACT_ADDRESS;

TEST(Contact, LinksCarryTheBuildAddressAndExactSubjects)
{
    EXPECT_EQ(ContactAddress(), kAddress);
    EXPECT_EQ(AboutMailLink(), "mailto:" + kAddress + "?subject=Контакт:<1/1>");
    EXPECT_EQ(ReportMailLink(), "mailto:" + kAddress + "?subject=Кнопочный глюк <1/1>");
}

TEST(Contact, PercentEncodedLinks)
{
    EXPECT_EQ(PercentEncodeMailLink(AboutMailLink()),
              "mailto:" + kAddress + "?subject=%D0%9A%D0%BE%D0%BD%D1%82%D0%B0%D0%BA%D1%82%3A%3C1%2F1%3E");
    EXPECT_EQ(PercentEncodeMailLink(ReportMailLink()),
              "mailto:" + kAddress
                  + "?subject=%D0%9A%D0%BD%D0%BE%D0%BF%D0%BE%D1%87%D0%BD%D1%8B%D0%B9%20"
                    "%D0%B3%D0%BB%D1%8E%D0%BA%20%3C1%2F1%3E");
}

TEST(Contact, PercentEncodingCases)
{
    const struct {
        const char* link;
        const char* encoded;
    } cases[] = {
        {"mailto:a@b.c", "mailto:a@b.c"},                                  // no query
        {"mailto:a@b.c?", "mailto:a@b.c?"},                                // empty query
        {"mailto:a+b@c.d?subject=x", "mailto:a+b@c.d?subject=x"},          // address kept
        {"mailto:a@b?subject=AZaz09-._~", "mailto:a@b?subject=AZaz09-._~"}, // unreserved kept
        {"mailto:a@b?subject=x&body=y z", "mailto:a@b?subject=x&body=y%20z"},
        {"mailto:a@b?subject=a=b", "mailto:a@b?subject=a%3Db"},
        {"mailto:a@b?subject=why?", "mailto:a@b?subject=why%3F"},
        {"mailto:a@b?subject=100%", "mailto:a@b?subject=100%25"},
        {"mailto:a@b?subject=a+b#c", "mailto:a@b?subject=a%2Bb%23c"},
        {"mailto:a@b?subject=\xc2\x98", "mailto:a@b?subject=%C2%98"},
        {"mailto:a@b?body", "mailto:a@b?body"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PercentEncodeMailLink(c.link), c.encoded) << c.link;
}

} // namespace
} // namespace plivona
