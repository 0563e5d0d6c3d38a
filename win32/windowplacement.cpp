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

} // namespace vorlet::win32
