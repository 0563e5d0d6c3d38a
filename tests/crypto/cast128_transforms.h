// Vorlet — the CAST-128 tests' choice of decryption kernel, shared by the
// known-answer tests and the cross-checks.
// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include "crypto/cast128.h"

// The component picks its decryption kernel by what the processor offers
// (BMI2 or not); the tests run the portable one too, so both are checked on
// any machine. Declared a friend in crypto/cast128.h.
struct Cast128TransformSelector {
    static void usePortable(TDCP_cast128& c) { c.m_bmi2 = false; }
};

namespace cast128test {

// The tests that exercise the block transforms run once with the kernel the
// processor selects and once with the portable one.
class Cast128Transforms : public ::testing::TestWithParam<bool> {
protected:
    void select(TDCP_cast128& c) const
    {
        if (GetParam())
            Cast128TransformSelector::usePortable(c);
    }
};

} // namespace cast128test

using cast128test::Cast128Transforms;
