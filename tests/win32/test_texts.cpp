// Vorlet — tests of what the Windows editor writes for the user: the
// Time/Date text in the user's formats, and the progress bar's steps.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "win32/fileprogress.h"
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

TEST(FileProgress, StepsFollowTheBytesDoneOfTheTotal)
{
    EXPECT_EQ(FileProgress::steps(0, 100), 0);
    EXPECT_EQ(FileProgress::steps(50, 100), 500);
    EXPECT_EQ(FileProgress::steps(100, 100), 1000);
    // Never outside the bar, whatever is reported.
    EXPECT_EQ(FileProgress::steps(150, 100), 1000);
    EXPECT_EQ(FileProgress::steps(-5, 100), 0);
    // An empty file is done at once.
    EXPECT_EQ(FileProgress::steps(0, 0), 1000);
    // Files beyond 2 GiB, which a 32-bit range could not hold.
    const int64_t big = int64_t{3} << 30;
    EXPECT_EQ(FileProgress::steps(big / 2, big), 500);
    EXPECT_EQ(FileProgress::steps(big - 1, big), 999);
}

} // namespace
