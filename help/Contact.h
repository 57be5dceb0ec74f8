// The two contact links: the about page's and the report window's.
//
// The contact address is a build setting, PLIVONA_CONTACT_ADDRESS.  The
// links are UTF-8 here; the Windows shell gets them in code page 1251 as they
// stand, the Linux desktop's opener percent-encoded.
#pragma once

#include <string>
#include <string_view>

namespace plivona {

// The contact address both links go to.
std::string_view ContactAddress();

// "mailto:" + address + "?subject=Контакт:<1/1>" (about page, " Мыло.").
std::string AboutMailLink();

// "mailto:" + address + "?subject=Кнопочный глюк <1/1>" (report window, "Мыло").
std::string ReportMailLink();

// The link with its query (everything after the first '?') percent-encoded
// as UTF-8, as mailto: URIs want it: in each "name=value" field separated by
// '&', every byte but the unreserved characters (letters, digits, "-._~") is
// written as %XX; the '&' between fields and the first '=' of each field stay.
// The part before '?' is left as it is.
std::string PercentEncodeMailLink(std::string_view link);

} // namespace plivona
