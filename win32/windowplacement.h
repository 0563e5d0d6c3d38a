// Vorlet — keeping the main window on the screen it opens on.
// SPDX-License-Identifier: MIT
#pragma once

#include <windows.h>

namespace vorlet::win32 {

/**
 * The frame moved, and shrunk where it is larger, so that it lies within
 * area (a monitor's work area): its size kept when it fits, its position
 * kept when it does not stick out.
 */
RECT fittedFrame(const RECT& frame, const RECT& area);

} // namespace vorlet::win32
