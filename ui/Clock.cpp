#include "ui/Clock.h"

#include "app/Title.h"

#include <QLocale>
#include <QRegularExpression>

namespace plivona {

QString DateTimeToStr(const QDateTime& moment)
{
    const QLocale locale = QLocale::system();
    // The long time format names the time zone; the clock shows the time alone.
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    timeFormat.remove(QRegularExpression(QStringLiteral("\\s*\\bt+\\b\\s*")));
    const QString date = locale.toString(moment.date(), QLocale::ShortFormat);
    const QString time = locale.toString(moment.time(), timeFormat.trimmed());
    // Any moment within the first second after midnight counts as midnight.
    const QTime t = moment.time();
    const bool midnight = t.hour() == 0 && t.minute() == 0 && t.second() == 0;
    return QString::fromStdString(DateTimeText(date.toStdString(), time.toStdString(), midnight));
}

} // namespace plivona
