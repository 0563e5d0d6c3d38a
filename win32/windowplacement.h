// Vorlet — keeping the main window on the screen it opens on.
// SPDX-License-Identifier: MIT
#pragma once

#include <windows.h>

#include <span>

namespace vorlet::win32 {

/**
 * The frame moved, and shrunk where it is larger, so that it lies within
 * area (a monitor's work area): its size kept when it fits, its position
 * kept when it does not stick out.
 */
RECT fittedFrame(const RECT& frame, const RECT& area);

/**
 * Where a new main window goes whose frame would start at wanted, as the
 * system cascades windows: down and to the right by step, as many times as
 * the frame of another of the program's main windows (their top-left
 * corners in taken) starts where it would.
 */
POINT cascadedPosition(POINT wanted, int step, std::span<const POINT> taken);

} // namespace vorlet::win32
