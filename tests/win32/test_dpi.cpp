// Vorlet — tests of the Windows editor's DPI arithmetic: 96-DPI pixels and
// font sizes at the monitor's DPI, rounded as the system rounds them.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "win32/dpi.h"

using namespace vorlet::win32;

namespace {

struct Scaling {
    int pixels;
    int dpi;
    int expected;
};

TEST(Dpi, PixelsScaleToTheMonitorRoundedHalfAwayFromZero)
{
    const Scaling cases[] = {
        {696, 96, 696},  // the main window at 100 %
        {696, 120, 870}, // 125 %
        {480, 144, 720}, // 150 %
        {480, 192, 960}, // 200 %
        {19, 120, 24},   // the status bar: 23.75
        {29, 120, 36},   // the page scroller: 36.25
        {25, 144, 38},   // a toolbar button: 37.5, half away from zero
        {18, 168, 32},   // an image at 175 %: 31.5
        {-3, 144, -5},   // negative: -4.5 away from zero
        {0, 288, 0},
    };
    for (const Scaling& c : cases)
        EXPECT_EQ(scalePixels(c.pixels, c.dpi), c.expected) << c.pixels << " px at " << c.dpi << " DPI";
}

TEST(Dpi, FontHeightsAreCharacterHeightsAtTheMonitorsDpi)
{
    // "MS Sans Serif" 8 pt is 11 pixels high at 96 DPI; Fixedsys 12 pixels.
    EXPECT_EQ(fontHeightForPoints(8, 96), -11);
    EXPECT_EQ(fontHeightForPoints(8, 120), -13);
    EXPECT_EQ(fontHeightForPoints(8, 144), -16);
    EXPECT_EQ(fontHeightForPoints(8, 192), -21);
    EXPECT_EQ(fontHeightForPixels(12, 96), -12);
    EXPECT_EQ(fontHeightForPixels(12, 144), -18);
}

} // namespace
