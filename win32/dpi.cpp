// Vorlet — sizes for the monitor's pixel density.
// SPDX-License-Identifier: MIT
#include "win32/dpi.h"

#include <cstdint>

namespace vorlet::win32 {
namespace {

// value * numerator / denominator, rounded half away from zero, as the
// system's own MulDiv does.
int mulDiv(int value, int numerator, int denominator)
{
    const int64_t product = int64_t{value} * numerator;
    const int64_t half = denominator / 2;
    const int64_t result = product >= 0 ? (product + half) / denominator : (product - half) / denominator;
    return static_cast<int>(result);
}

} // namespace

int scalePixels(int pixels, int dpi)
{
    return mulDiv(pixels, dpi, kBaseDpi);
}

int fontHeightForPoints(int points, int dpi)
{
    return -mulDiv(points, dpi, 72);
}

int fontHeightForPixels(int pixels, int dpi)
{
    return -scalePixels(pixels, dpi);
}

} // namespace vorlet::win32
