// The date-time text of the title clock and of the report, in the user's
// regional formats.
#pragma once

#include <QDateTime>
#include <QString>

namespace plivona {

// The date in the short date format and, unless the time is exactly
// 00:00:00, a blank and the time in the long time format (without a time
// zone).
QString DateTimeToStr(const QDateTime& moment);

} // namespace plivona
