// Vorlet — the text that Time/Date inserts, in the user's own formats.
// SPDX-License-Identifier: MIT
#pragma once

#include <windows.h>

#include <string>

namespace vorlet::win32 {

/**
 * The user's short date format, a space and the user's long time format;
 * at exactly midnight (hours, minutes and seconds all zero) the date alone.
 */
std::wstring timeDateText(const SYSTEMTIME& when);

} // namespace vorlet::win32
