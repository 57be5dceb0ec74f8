/*
 * Builds the date-time text and the window title by plain concatenation, from parts the caller has
 * already formatted.
 */
#include "app/Title.h"

namespace plivona {

std::string DateTimeText(const std::string& shortDate, const std::string& longTime, bool midnight)
{
    return midnight ? shortDate : shortDate + " " + longTime;
}

std::string TitleText(const std::string& dateTime)
{
    // The prefix has 14 characters, so the date-time starts after 147.
    return "  Plivona V1.1" + std::string(133, ' ') + dateTime;
}

} // namespace plivona
