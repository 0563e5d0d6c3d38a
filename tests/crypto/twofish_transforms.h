// Vorlet — the Twofish tests' choice of decryption, shared by the
// known-answer tests and the cross-checks.
// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include "crypto/twofish.h"

// The component decrypts with BMI2 instructions where the processor has them;
// the tests run the portable decryption too, so both are checked on any
// machine. Declared a friend in crypto/twofish.h.
struct TwofishTransformSelector {
    static void usePortable(TDCP_twofish& c) { c.m_bmi2 = false; }
};

namespace twofishtest {

// The tests that exercise decryption run once with the code the processor
// selects and once with the portable code.
class TwofishTransforms : public ::testing::TestWithParam<bool> {
protected:
    void select(TDCP_twofish& c) const
    {
        if (GetParam())
            TwofishTransformSelector::usePortable(c);
    }
};

} // namespace twofishtest

using twofishtest::TwofishTransforms;
