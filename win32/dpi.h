// Vorlet — sizes for the monitor's pixel density: the windows are laid out in
// pixels at 96 DPI and scaled to the DPI of the monitor they are on.
// SPDX-License-Identifier: MIT
#pragma once

namespace vorlet::win32 {

/** The pixel density that the windows' sizes and positions are given for. */
inline constexpr int kBaseDpi = 96;

/** pixels at 96 DPI, at dpi: rounded to the nearest pixel, halves away from zero. */
int scalePixels(int pixels, int dpi);

/** The height to ask a font for so its characters are points high at dpi (negative: character height). */
int fontHeightForPoints(int points, int dpi);

/** The height to ask a font for so its characters are pixels high at 96 DPI, at dpi. */
int fontHeightForPixels(int pixels, int dpi);

} // namespace vorlet::win32
