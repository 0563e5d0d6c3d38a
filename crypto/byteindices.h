// Vorlet — taking a 32-bit word apart into four table indices, the largest
// share of the instructions of every table-driven round here, and the
// processor check for the BMI2 forms of that code. Internal to the core.
// SPDX-License-Identifier: MIT
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#if defined(__x86_64__)
#define VORLET_HAVE_BMI2 1
// A function compiled for processors with BMI1 and BMI2; it runs only where
// processorHasBmi2() says so.
#define VORLET_TARGET_BMI2 __attribute__((target("bmi,bmi2")))
#else
#define VORLET_HAVE_BMI2 0
#define VORLET_TARGET_BMI2
#endif

namespace vorlet {

/** Whether this processor has BMI1 and BMI2 (asked once); false where the core has no BMI2 code. */
bool processorHasBmi2();

/** The four bytes of a word as table indices, b0 the least significant. */
struct ByteIndices {
    size_t b0, b1, b2, b3;
};

/**
 * Bytes 0 and 3 take one instruction each (a zero-extension, a shift); bytes
 * 1 and 2 the same from a copy of the word rotated by 16, which the empty asm
 * keeps the compiler from folding back into the shifts and masks it would
 * otherwise use (three or four instructions per middle byte with GCC 12).
 *
 * s24 is 24. Pass the constant in portable code. In code compiled with
 * VORLET_TARGET_BMI2, pass a 24 that the compiler cannot see (see
 * hiddenShift24()): a shift by a register's count (shrx) writes a new
 * register and leaves its source for the next use, where a shift by a
 * constant needs a copy first.
 */
[[gnu::always_inline]] inline ByteIndices byteIndices(uint32_t x, uint32_t s24)
{
    uint32_t y = std::rotr(x, 16);
    asm("" : "+r"(y));
    return {x & 0xFF, y >> s24, y & 0xFF, x >> s24};
}

/** 24, in a register the compiler knows nothing about: the shift count for byteIndices() in BMI2 code. */
[[gnu::always_inline]] inline uint32_t hiddenShift24()
{
    uint32_t s24 = 24;
    asm("" : "+r"(s24));
    return s24;
}

} // namespace vorlet
