// The date-time text of the title clock and of the report, in the user's
// regional formats.
#pragma once

#include <QDateTime>
#include <QString>

namespace plivona {

// The date in the short date format and, unless the time is exactly
// 00:00:00, a blank and the time in the long time format (without a time
// zone).  The formats are those of the default locale, which is the user's
// unless the program sets another.
QString DateTimeToStr(const QDateTime& moment);

// The same moment in fewer letters, for a window too narrow for the full
// text: the short date and, unless the time is exactly 00:00:00, a blank and
// the time without its seconds.
QString ShortDateTimeToStr(const QDateTime& moment);

} // namespace plivona
