// Vorlet — the text that Time/Date inserts.
// SPDX-License-Identifier: MIT
#include "app/timedate.h"

#include "editor/timedate.h"

namespace vorlet::ui {

QString timeDateText(const QDateTime& when, const QLocale& locale)
{
    const QString date = locale.toString(when.date(), QLocale::ShortFormat);
    const QTime time = when.time();
    if (!vorlet::editor::timeDateWritesTime(time.hour(), time.minute(), time.second()))
        return date;
    return date + QLatin1Char(' ') + locale.toString(time, QLocale::LongFormat);
}

} // namespace vorlet::ui
