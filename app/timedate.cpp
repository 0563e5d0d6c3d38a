// Vorlet — the text that Time/Date inserts.
// SPDX-License-Identifier: MIT
#include "app/timedate.h"

namespace vorlet::ui {

QString timeDateText(const QDateTime& when, const QLocale& locale)
{
    const QString date = locale.toString(when.date(), QLocale::ShortFormat);
    const QTime time = when.time();
    if (time.hour() == 0 && time.minute() == 0 && time.second() == 0)
        return date;
    return date + QLatin1Char(' ') + locale.toString(time, QLocale::LongFormat);
}

} // namespace vorlet::ui
