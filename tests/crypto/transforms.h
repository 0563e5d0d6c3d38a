// Vorlet — the cipher tests' choice of transforms, shared by the known-answer
// tests and the cross-checks.
// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include "crypto/blowfish.h"
#include "crypto/cast128.h"
#include "crypto/cast256.h"
#include "crypto/twofish.h"

// Each component picks its transforms by what the processor offers (BMI2 for
// CBC decryption, and BMI1 for Blowfish's block transform); the tests run the
// portable ones too, so both kinds are checked on any machine. Declared a
// friend in each component's header.
struct TransformSelector {
    static void usePortable(TDCP_blowfish& c)
    {
        c.m_bmi = false;
        c.m_bmi2 = false;
    }
    static void usePortable(TDCP_twofish& c) { c.m_bmi2 = false; }
    static void usePortable(TDCP_cast128& c) { c.m_bmi2 = false; }
    static void usePortable(TDCP_cast256& c) { c.m_bmi2 = false; }
};

namespace cryptotest {

// The tests that exercise a component's transforms run once with those the
// processor selects and once with the portable ones (parameter true).
template <class Cipher>
class TransformsOf : public ::testing::TestWithParam<bool> {
protected:
    void select(Cipher& c) const
    {
        if (GetParam())
            TransformSelector::usePortable(c);
    }
};

} // namespace cryptotest

using BlowfishTransforms = cryptotest::TransformsOf<TDCP_blowfish>;
using TwofishTransforms = cryptotest::TransformsOf<TDCP_twofish>;
using Cast128Transforms = cryptotest::TransformsOf<TDCP_cast128>;
using Cast256Transforms = cryptotest::TransformsOf<TDCP_cast256>;
