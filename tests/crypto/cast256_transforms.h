// Vorlet — the CAST-256 tests' choice of CBC decryption kernel, shared by the
// known-answer tests and the cross-checks.
// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include "crypto/cast256.h"

// The component picks its CBC decryption kernel by what the processor offers
// (BMI2 or not); the tests run the portable one too, so both are checked on
// any machine. Declared a friend in crypto/cast256.h.
struct Cast256TransformSelector {
    static void usePortable(TDCP_cast256& c) { c.m_bmi2 = false; }
};

namespace cast256test {

// The tests that exercise CBC decryption run once with the kernel the
// processor selects and once with the portable one.
class Cast256Transforms : public ::testing::TestWithParam<bool> {
protected:
    void select(TDCP_cast256& c) const
    {
        if (GetParam())
            Cast256TransformSelector::usePortable(c);
    }
};

} // namespace cast256test

using cast256test::Cast256Transforms;
