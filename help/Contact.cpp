/*
 * Builds both mail links from one address and a fixed subject each.
 */
#include "help/Contact.h"

#ifndef PLIVONA_CONTACT_ADDRESS
#define PLIVONA_CONTACT_ADDRESS "plivona@example.org"
#endif

namespace plivona {
namespace {

// The subject is appended unescaped, so any encoding is left to whoever opens the link.
std::string MailLink(std::string_view subject)
{
    std::string link = "mailto:";
    link += ContactAddress();
    link += "?subject=";
    link += subject;
    return link;
}

} // namespace

std::string_view ContactAddress()
{
    return PLIVONA_CONTACT_ADDRESS;
}

std::string AboutMailLink()
{
    return MailLink("Контакт:<1/1>");
}

std::string ReportMailLink()
{
    return MailLink("Кнопочный глюк <1/1>");
}


} // namespace plivona
