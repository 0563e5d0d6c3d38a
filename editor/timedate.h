// Vorlet — what Time/Date writes, apart from the formats of the date and the
// time, which are the system's.
// SPDX-License-Identifier: MIT
#pragma once

namespace vorlet::editor {

/**
 * Whether Time/Date writes the time after the date (a space between them):
 * always, except at exactly midnight, to the second, when the date stands
 * alone. Parts of a second do not count.
 */
constexpr bool timeDateWritesTime(int hour, int minute, int second)
{
    return hour != 0 || minute != 0 || second != 0;
}

} // namespace vorlet::editor
