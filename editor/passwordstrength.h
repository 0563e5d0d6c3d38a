// Vorlet — how long a password would hold against offline guessing: the
// guesses it needs (estimated from its patterns: words, names, dates, keyboard
// runs, repeats), turned into the time one attacker needs against a file's
// check block and into words anyone understands.
// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace vorlet::editor {

/**
 * Guesses per second that one attacker tries against a file's check block.
 * One guess is one Blowfish key schedule and little more (the check block is
 * the password's SHA-1 digest encrypted under a key derived from that digest,
 * with no salt). Here a guess costs about 26 µs on one core (our Blowfish key
 * set-up alone takes 25.4 µs, bench_crypto's "Init Blowfish (256-bit key)"):
 * about 38,000 guesses per second per core. Published graphics-card figures
 * for bcrypt, which runs the same key schedule, scale to about 2×10^7 guesses
 * per second for one current card; that is the rate assumed here. With no
 * salt, one search also serves every file under the same password.
 */
inline constexpr double kGuessesPerSecond = 2e7;

/** Time below which the CLI warns about a password: a day. */
inline constexpr double kWeakBelowSeconds = 24 * 3600.0;

/**
 * The number of guesses an attacker who knows the usual patterns needs to
 * find password (UTF-8). Works on a copy in secret memory that is wiped, and
 * wipes the estimator's match list and the stack it used.
 */
double passwordGuesses(std::string_view password);

/** The seconds that guesses take at kGuessesPerSecond. */
double secondsToGuess(double guesses);

/**
 * A duration in words, rounded to the nearest whole unit: "less than a
 * second", "about 40 seconds", "about a minute", "about 3 hours", "about
 * 4 months", "about 6 years", "centuries".
 */
std::string durationInWords(double seconds);

/** The line shown under a new password: "Offline guessing: about 3 hours". */
std::string guessingTimeLine(std::string_view password);

} // namespace vorlet::editor
