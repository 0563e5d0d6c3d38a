// Vorlet — tests of the pacing of a file operation's progress display: when
// it appears, how often its bar moves and the window repaints, and its steps.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "editor/progresspacer.h"

using vorlet::editor::ProgressPacer;

namespace {

class ProgressPacerTest : public testing::Test {
protected:
    int64_t now = 10'000;
    ProgressPacer pacer{[this] { return now; }};
};

TEST_F(ProgressPacerTest, AppearsOnlyAfterHalfASecond)
{
    pacer.start(4000);
    EXPECT_FALSE(pacer.advance(1000).appear);
    now += 499;
    const auto early = pacer.advance(1500);
    EXPECT_FALSE(early.appear);
    EXPECT_FALSE(early.position);
    EXPECT_FALSE(pacer.isShown());
    EXPECT_FALSE(pacer.repaintDue());
    now += 1;
    const auto shown = pacer.advance(2000);
    EXPECT_TRUE(shown.appear);
    EXPECT_EQ(shown.position, 500);
    EXPECT_TRUE(pacer.isShown());
    EXPECT_TRUE(pacer.finish());
    EXPECT_FALSE(pacer.isShown());
    // Nothing after the end, and a quick operation leaves nothing to hide.
    now += 1000;
    EXPECT_FALSE(pacer.advance(3000).appear);
    pacer.start(4000);
    pacer.advance(4000);
    EXPECT_FALSE(pacer.finish());
}

TEST_F(ProgressPacerTest, TheBarMovesAtMostEvery50MsButAlwaysAtTheEnd)
{
    pacer.start(1000);
    now += 600;
    ASSERT_TRUE(pacer.advance(100).appear);
    now += 49;
    EXPECT_FALSE(pacer.advance(200).position);
    now += 1;
    EXPECT_EQ(pacer.advance(300).position, 300);
    // The same step is not sent again.
    now += 50;
    EXPECT_FALSE(pacer.advance(300).position);
    now += 1;
    EXPECT_EQ(pacer.advance(1000).position, 1000);
    // A new operation starts hidden and waits its half second again.
    pacer.start(1000);
    now += 100;
    EXPECT_FALSE(pacer.advance(500).appear);
    now += 400;
    const auto again = pacer.advance(500);
    EXPECT_TRUE(again.appear);
    EXPECT_EQ(again.position, 500);
}

TEST_F(ProgressPacerTest, TheEndMovesTheBarAtOnce)
{
    pacer.start(1000);
    now += 500;
    ASSERT_EQ(pacer.advance(400).position, 400);
    now += 1;
    EXPECT_EQ(pacer.advance(1000).position, 1000);
}

TEST_F(ProgressPacerTest, RepaintsAtMostEvery50MsWhileShown)
{
    pacer.start(1000);
    EXPECT_FALSE(pacer.repaintDue());
    now += 500;
    pacer.advance(10);
    EXPECT_TRUE(pacer.repaintDue());
    EXPECT_FALSE(pacer.repaintDue());
    now += 49;
    EXPECT_FALSE(pacer.repaintDue());
    now += 1;
    EXPECT_TRUE(pacer.repaintDue());
    pacer.finish();
    now += 100;
    EXPECT_FALSE(pacer.repaintDue());
}

TEST(ProgressSteps, FollowTheBytesDoneOfTheTotal)
{
    const int64_t big = int64_t{3} << 30; // beyond a 32-bit range
    struct Case {
        int64_t done, total;
        int steps;
    };
    const Case cases[] = {
        {0, 100, 0},         {50, 100, 500},
        {100, 100, 1000},    {150, 100, 1000}, // never past the end, whatever is reported
        {-5, 100, 0},        {0, 0, 1000},     // an empty file is done at once
        {big / 2, big, 500}, {big - 1, big, 999},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProgressPacer::steps(c.done, c.total), c.steps) << c.done << " of " << c.total;
}

} // namespace
