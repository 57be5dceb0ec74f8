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

} // namespace plivona
