// Vorlet — tests of where the Windows editor's main window opens: within the
// work area, and off the place of a main window already open there.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <vector>

#include "win32/windowplacement.h"

using namespace vorlet::win32;

namespace {

TEST(WindowPlacement, ASecondWindowCascadesOffTheFirst)
{
    const struct {
        const char* what;
        std::vector<POINT> taken;
        POINT expected;
    } cases[] = {
        {"no other window", {}, {196, 107}},
        {"others elsewhere", {{0, 0}, {196, 108}, {220, 131}}, {196, 107}},
        {"one at the place", {{196, 107}}, {222, 133}},
        // The next place taken too, in any order: as many steps as needed.
        {"two in a row", {{222, 133}, {196, 107}}, {248, 159}},
        {"a gap after the first", {{196, 107}, {248, 159}}, {222, 133}},
        {"the same place twice", {{196, 107}, {196, 107}}, {222, 133}},
    };
    for (const auto& c : cases) {
        const POINT at = cascadedPosition(POINT{196, 107}, 26, c.taken);
        EXPECT_EQ(at.x, c.expected.x) << c.what;
        EXPECT_EQ(at.y, c.expected.y) << c.what;
    }
}

TEST(WindowPlacement, FramesAreFittedIntoTheWorkArea)
{
    const RECT area{0, 0, 1280, 984};
    const struct {
        const char* what;
        RECT frame;
        RECT expected;
    } cases[] = {
        {"fits", {196, 107, 892, 587}, {196, 107, 892, 587}},
        {"sticks out at the bottom right", {900, 800, 1596, 1280}, {584, 504, 1280, 984}},
        {"larger than the area", {-50, -20, 1500, 1100}, {0, 0, 1280, 984}},
    };
    for (const auto& c : cases) {
        const RECT fitted = fittedFrame(c.frame, area);
        EXPECT_TRUE(EqualRect(&fitted, &c.expected))
            << c.what << ": " << fitted.left << "," << fitted.top << " " << fitted.right << "," << fitted.bottom;
    }
}

} // namespace
