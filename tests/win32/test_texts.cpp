// Vorlet — tests of what the Windows editor writes for the user: the
// Time/Date text in the user's formats.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "win32/timedate.h"

using namespace vorlet::win32;

namespace {

std::wstring userShortDate(const SYSTEMTIME& when)
{
    wchar_t text[128] = {};
    GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, &when, nullptr, text, 128, nullptr);
    return text;
}

std::wstring userLongTime(const SYSTEMTIME& when)
{
    wchar_t text[128] = {};
    GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &when, nullptr, text, 128);
    return text;
}

// The user's formats; when the time stands after the date is the editor
// logic's rule, tested there.
TEST(TimeDate, TheUsersShortDateAndLongTime)
{
    struct Case {
        WORD hour, minute, second;
        bool withTime;
    };
    const Case cases[] = {
        {0, 0, 0, false}, // exactly midnight
        {23, 59, 59, true},
    };
    for (const Case& c : cases) {
        SYSTEMTIME when{};
        when.wYear = 2026;
        when.wMonth = 2;
        when.wDay = 3;
        when.wDayOfWeek = 2;
        when.wHour = c.hour;
        when.wMinute = c.minute;
        when.wSecond = c.second;
        when.wMilliseconds = 999;
        const std::wstring date = userShortDate(when);
        ASSERT_FALSE(date.empty());
        const std::wstring expected = c.withTime ? date + L' ' + userLongTime(when) : date;
        EXPECT_EQ(timeDateText(when), expected) << c.hour << ":" << c.minute << ":" << c.second;
    }
}

} // namespace
