// The date-time text the program writes (the title clock, the report's first
// line) and the main window's title.
#pragma once

#include <string>

namespace plivona {

// The date in the user's short date format and, unless the time is exactly
// 00:00:00, one blank and the time in the user's long time format.
std::string DateTimeText(const std::string& shortDate, const std::string& longTime,
                         bool midnight);

// "  Plivona V1.1", 133 blanks, then the date-time text.
std::string TitleText(const std::string& dateTime);

} // namespace plivona
