#include "ui/Clock.h"

#include "app/Title.h"

#include <QLocale>

namespace plivona {

namespace {

// The long time format without the time zone: the clock shows the time alone.
QString LongTimeFormat(const QLocale& locale)
{
    return QString::fromStdString(
               TimeFormatWithoutZone(locale.timeFormat(QLocale::LongFormat).toStdString()))
        .trimmed();
}

QString Text(const QDateTime& moment, const QString& timeFormat)
{
    const QLocale locale;
    const QString date = locale.toString(moment.date(), QLocale::ShortFormat);
    const QString time = locale.toString(moment.time(), timeFormat);
    // Any moment within the first second after midnight counts as midnight.
    const QTime t = moment.time();
    const bool midnight = t.hour() == 0 && t.minute() == 0 && t.second() == 0;
    return QString::fromStdString(DateTimeText(date.toStdString(), time.toStdString(), midnight));
}

} // namespace

QString DateTimeToStr(const QDateTime& moment)
{
    return Text(moment, LongTimeFormat(QLocale()));
}

QString ShortDateTimeToStr(const QDateTime& moment)
{
    const QString format =
        QString::fromStdString(TimeFormatWithoutSeconds(LongTimeFormat(QLocale()).toStdString()));
    return Text(moment, format.trimmed());
}

} // namespace plivona
