// Vorlet — tests of the password's strength: the estimate for weak and
// strong passwords at the assumed guessing rate, and the durations in words.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "editor/passwordstrength.h"

using namespace vorlet::editor;

namespace {

constexpr double HOUR = 3600;
constexpr double DAY = 24 * HOUR;
constexpr double YEAR = 365.25 * DAY;

// Each password's time to be guessed lies within the bounds, and the line
// shown says so in words. The random ones are what a generator gives: the
// estimate must not take them for weaker than their kind (a word or a run
// inside them would), nor credit them with more than brute force needs.
TEST(PasswordStrength, EstimateAgainstTheGuessingRate)
{
    struct Case {
        const char* password;
        double atLeast; // seconds
        double atMost;
        const char* line;
    };
    const Case cases[] = {
        {"", 0, 1, "Offline guessing: less than a second"},
        {"password", 0, 1, "Offline guessing: less than a second"},
        {"Password1", 0, 1, "Offline guessing: less than a second"},
        {"qwertyuiop", 0, 60, nullptr},
        // 8 random lower-case letters: 26^8 guesses, about 3 hours.
        {"xqvbrmkw", 1 * HOUR, 26e8 / 2e7 * 100, nullptr},
        // 4 random words: years at the least (the estimator knows the words,
        // and charges the spaces between them as unknown characters).
        {"table river house green", 1 * YEAR, 1e9 * YEAR, nullptr},
        {"trophy gravel mosaic unfold", 1 * YEAR, 1e9 * YEAR, "Offline guessing: centuries"},
        // A long random string: far beyond any attacker.
        {"h7#Qv9!Lz2@pW4^mR8&xT", 1e6 * YEAR, INFINITY, "Offline guessing: centuries"},
    };
    for (const Case& c : cases) {
        const double seconds = secondsToGuess(passwordGuesses(c.password));
        EXPECT_GE(seconds, c.atLeast) << c.password;
        EXPECT_LE(seconds, c.atMost) << c.password;
        if (c.line) {
            EXPECT_EQ(guessingTimeLine(c.password), c.line) << c.password;
        }
    }
    // Eight random lower-case letters fall within a day; the line says hours.
    const std::string eight = guessingTimeLine("xqvbrmkw");
    EXPECT_EQ(eight.rfind("Offline guessing: about ", 0), 0u) << eight;
    EXPECT_NE(eight.find(" hours"), std::string::npos) << eight;
}

TEST(PasswordStrength, DurationInWords)
{
    constexpr double MINUTE = 60;
    constexpr double MONTH = YEAR / 12;
    const struct {
        double seconds;
        const char* words;
    } cases[] = {
        {0, "less than a second"},        {0.49, "less than a second"},  {0.5, "about a second"},
        {1.4, "about a second"},          {40, "about 40 seconds"},      {59.4, "about 59 seconds"},
        {59.6, "about a minute"},         {90.1, "about 2 minutes"},     {45 * MINUTE, "about 45 minutes"},
        {59.6 * MINUTE, "about an hour"}, {2.9 * HOUR, "about 3 hours"}, {23.4 * HOUR, "about 23 hours"},
        {23.6 * HOUR, "about a day"},     {12 * DAY, "about 12 days"},   {29.4 * DAY, "about 29 days"},
        {30 * DAY, "about a month"},      {126 * DAY, "about 4 months"}, {11.4 * MONTH, "about 11 months"},
        {11.6 * MONTH, "about a year"},   {6.2 * YEAR, "about 6 years"}, {99.4 * YEAR, "about 99 years"},
        {99.6 * YEAR, "centuries"},       {1e30, "centuries"},           {INFINITY, "centuries"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(durationInWords(c.seconds), c.words) << c.seconds;
}

} // namespace
