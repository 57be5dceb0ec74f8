// The two contact links.
#include "help/Contact.h"

#include <gtest/gtest.h>

#include <string>

namespace plivona {
namespace {

// The address comes from the build, so the expected links are made from the same macro and hold
// for whatever address is configured.
const std::string kAddress = PLIVONA_CONTACT_ADDRESS;

TEST(Contact, LinksCarryTheBuildAddressAndExactSubjects)
{
    EXPECT_EQ(ContactAddress(), kAddress);
    EXPECT_EQ(AboutMailLink(), "mailto:" + kAddress + "?subject=Контакт:<1/1>");
    EXPECT_EQ(ReportMailLink(), "mailto:" + kAddress + "?subject=Кнопочный глюк <1/1>");
}

} // namespace
} // namespace plivona
