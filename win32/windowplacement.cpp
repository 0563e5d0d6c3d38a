// Vorlet — keeping the main window on the screen it opens on.
// SPDX-License-Identifier: MIT
#include "win32/windowplacement.h"

#include <algorithm>

namespace vorlet::win32 {

RECT fittedFrame(const RECT& frame, const RECT& area)
{
    const LONG width = std::min(frame.right - frame.left, area.right - area.left);
    const LONG height = std::min(frame.bottom - frame.top, area.bottom - area.top);
    const LONG left = std::clamp(frame.left, area.left, area.right - width);
    const LONG top = std::clamp(frame.top, area.top, area.bottom - height);
    return RECT{left, top, left + width, top + height};
}

POINT cascadedPosition(POINT wanted, int step, std::span<const POINT> taken)
{
    const auto isTaken = [taken](POINT at) {
        return std::any_of(taken.begin(), taken.end(),
                           [at](POINT other) { return other.x == at.x && other.y == at.y; });
    };
    // Each step leaves the corner it came from, so at most one step for each
    // window taken.
    for (size_t steps = 0; steps <= taken.size() && isTaken(wanted); ++steps) {
        wanted.x += step;
        wanted.y += step;
    }
    return wanted;
}

} // namespace vorlet::win32
