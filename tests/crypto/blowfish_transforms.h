// Vorlet — the Blowfish tests' choice of block transform, shared by the
// known-answer tests and the cross-checks.
// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include "crypto/blowfish.h"

// The component picks its transforms by what the processor offers (BMI1 for
// the block transform, BMI2 for CBC decryption); the tests run the portable
// ones too, so both kinds are checked on any machine. Declared a friend in
// crypto/blowfish.h.
struct BlowfishTransformSelector {
    static void usePortable(TDCP_blowfish& bf)
    {
        bf.m_bmi = false;
        bf.m_bmi2 = false;
    }
};

namespace blowfishtest {

// The tests that exercise the block transforms run once with the transform
// the processor selects and once with the portable one.
class BlowfishTransforms : public ::testing::TestWithParam<bool> {
protected:
    void select(TDCP_blowfish& bf) const
    {
        if (GetParam())
            BlowfishTransformSelector::usePortable(bf);
    }
};

} // namespace blowfishtest

using blowfishtest::BlowfishTransforms;
