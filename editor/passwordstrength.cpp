// Vorlet — how long a password would hold against offline guessing.
// SPDX-License-Identifier: MIT
#include "editor/passwordstrength.h"

#include <zxcvbn.h>

#include <cmath>

#include "crypto/bitops.h"
#include "stx/securememory.h"

namespace vorlet::editor {

namespace {

// The estimator reads the password through lower-cased and de-leeted
// copies of its parts in its own stack frames (the largest some 400
// bytes), and allocates heap blocks as it works. Once it has returned, the
// stack below the caller's frame is overwritten, far deeper than its frames
// reach; its heap blocks are the program's to wipe when they are freed
// (the editor overwrites every block it frees).
constexpr size_t STACK_TO_WIPE = 64 * 1024;

[[gnu::noinline]] void wipeStackBelow()
{
    char area[STACK_TO_WIPE];
    vorlet::secureFill(area, 0, sizeof area);
}

// The match list holds where each pattern lies in the password and what it
// is worth; it is overwritten before it is freed.
void freeMatches(ZxcMatch_t* matches)
{
    for (ZxcMatch_t* m = matches; m; m = m->Next) {
        m->Begin = 0;
        m->Length = 0;
        m->Entrpy = 0;
        m->MltEnpy = 0;
        m->Type = NON_MATCH;
    }
    ZxcvbnFreeInfo(matches);
}

// Bits of guessing entropy of a zero-terminated password.
[[gnu::noinline]] double entropyBits(const char* password)
{
    ZxcMatch_t* matches = nullptr;
    const double bits = ZxcvbnMatch(password, nullptr, &matches);
    freeMatches(matches);
    return bits;
}

struct Unit {
    double seconds;
    const char* one;  // "a minute"
    const char* many; // "minutes"
};

constexpr double MINUTE = 60;
constexpr double HOUR = 60 * MINUTE;
constexpr double DAY = 24 * HOUR;
constexpr double YEAR = 365.25 * DAY;
constexpr double MONTH = YEAR / 12;

} // namespace

double passwordGuesses(std::string_view password)
{
    // A zero-terminated copy in secret memory, wiped when it goes.
    vorlet::stx::SecretString copy = vorlet::stx::secretString(password.size() + 1);
    copy.assign(password);
    const double bits = entropyBits(copy.c_str());
    vorlet::stx::wipeSecretString(copy);
    wipeStackBelow();
    return std::exp2(bits);
}

double secondsToGuess(double guesses)
{
    return guesses / kGuessesPerSecond;
}

std::string durationInWords(double seconds)
{
    // Each unit serves while its rounded count stays below the next unit's:
    // 59.4 seconds are "about 59 seconds", 59.6 are "about a minute".
    static constexpr Unit units[] = {
        {1, "a second", "seconds"}, {MINUTE, "a minute", "minutes"}, {HOUR, "an hour", "hours"},
        {DAY, "a day", "days"},     {MONTH, "a month", "months"},    {YEAR, "a year", "years"},
    };
    static constexpr double nextAt[] = {MINUTE, HOUR, DAY, MONTH, YEAR, 100 * YEAR};
    if (seconds < 0.5)
        return "less than a second";
    for (size_t i = 0; i < std::size(units); ++i) {
        const double count = std::round(seconds / units[i].seconds);
        if (count * units[i].seconds >= nextAt[i] - units[i].seconds / 2)
            continue;
        if (count <= 1)
            return std::string("about ") + units[i].one;
        return "about " + std::to_string(static_cast<long long>(count)) + " " + units[i].many;
    }
    return "centuries";
}

std::string guessingTimeLine(std::string_view password)
{
    return "Offline guessing: " + durationInWords(secondsToGuess(passwordGuesses(password)));
}

} // namespace vorlet::editor
