// Vorlet — the text that Time/Date inserts.
// SPDX-License-Identifier: MIT
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace vorlet::ui {

/**
 * The locale's short date, a space and its long time; at exactly midnight
 * (hours, minutes and seconds all zero) the date alone.
 */
QString timeDateText(const QDateTime& when, const QLocale& locale);

} // namespace vorlet::ui
