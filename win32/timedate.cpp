// Vorlet — the text that Time/Date inserts.
// SPDX-License-Identifier: MIT
#include "win32/timedate.h"

#include "editor/timedate.h"

namespace vorlet::win32 {
namespace {

std::wstring shortDate(const SYSTEMTIME& when)
{
    const int length = GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, &when, nullptr, nullptr, 0, nullptr);
    std::wstring text(static_cast<size_t>(length > 0 ? length : 1), L'\0');
    const int written = GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, &when, nullptr, text.data(), length,
                                        nullptr);
    // Both counts include the terminating zero.
    text.resize(static_cast<size_t>(written > 0 ? written - 1 : 0));
    return text;
}

std::wstring longTime(const SYSTEMTIME& when)
{
    // No flags and no format: the user's long time format.
    const int length = GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &when, nullptr, nullptr, 0);
    std::wstring text(static_cast<size_t>(length > 0 ? length : 1), L'\0');
    const int written = GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &when, nullptr, text.data(), length);
    text.resize(static_cast<size_t>(written > 0 ? written - 1 : 0));
    return text;
}

} // namespace

std::wstring timeDateText(const SYSTEMTIME& when)
{
    std::wstring text = shortDate(when);
    if (!vorlet::editor::timeDateWritesTime(when.wHour, when.wMinute, when.wSecond))
        return text;
    return text + L' ' + longTime(when);
}

} // namespace vorlet::win32
