#include "help/Contact.h"

#ifndef PLIVONA_CONTACT_ADDRESS
#define PLIVONA_CONTACT_ADDRESS "plivona@example.org"
#endif

namespace plivona {
namespace {

bool IsUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'
        || c == '.' || c == '_' || c == '~';
}

void AppendEncoded(std::string& out, std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
}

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

std::string PercentEncodeMailLink(std::string_view link)
{
    const auto question = link.find('?');
    if (question == std::string_view::npos)
        return std::string(link);

    std::string out(link.substr(0, question + 1));
    std::string_view query = link.substr(question + 1);
    for (bool first = true;; first = false) {
        if (!first)
            out += '&';
        const auto amp = query.find('&');
        const std::string_view field = query.substr(0, amp);
        const auto eq = field.find('=');
        if (eq == std::string_view::npos) {
            AppendEncoded(out, field);
        } else {
            AppendEncoded(out, field.substr(0, eq));
            out += '=';
            AppendEncoded(out, field.substr(eq + 1));
        }
        if (amp == std::string_view::npos)
            break;
        query.remove_prefix(amp + 1);
    }
    return out;
}

} // namespace plivona
