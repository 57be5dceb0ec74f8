// The date-time text the program writes (the title clock, the report's first
// line) and the main window's title.
#pragma once

#include <string>
#include <string_view>

namespace plivona {

// The date in the user's short date format and, unless the time is exactly
// 00:00:00, one blank and the time in the user's long time format.
std::string DateTimeText(const std::string& shortDate, const std::string& longTime, bool midnight);

// A time format (QLocale's letters, UTF-8) without its time zone: every
// word of "t" letters goes, with the blanks on both sides of it.
std::string TimeFormatWithoutZone(std::string_view format);

// A time format without its seconds: every run of "s" goes, with the one
// separator before it ("h:mm:ss AP" gives "h:mm AP", "HH.mm.ss" "HH.mm");
// letters, blanks and quotes before it stay.
std::string TimeFormatWithoutSeconds(std::string_view format);

// "  Plivona V1.1", 133 blanks, then the date-time text.
std::string TitleText(const std::string& dateTime);

// The main window's title while a registration pass waits for the desktop's
// approval: the program's name first, as a taskbar entry shows it, and what
// it waits for, in place of the clock.
std::string WaitingTitleText();

} // namespace plivona
