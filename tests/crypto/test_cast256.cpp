// Vorlet — tests of the CAST-256 component's own key rule: short keys are
// zero-padded. Its RFC 2612 known answers and default IVs are in
// test_knownanswers.cpp, the cross-check in crosscheck_cast256.cpp.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "crypto/cast256.h"
#include "testdata.h"

namespace {

using testdata::Bytes;
using testdata::randomBytes;
using testdata::toBytes;

// A key shorter than 256 bits is padded with zero bytes on the right, and only
// size/8 bytes of the caller's buffer are read.
TEST(Cast256, ShortKeysAreZeroPadded)
{
    std::mt19937 rng(17);
    const Bytes block = randomBytes(rng, 16);
    for (int bytes : {1, 17, 31}) {
        SCOPED_TRACE(std::to_string(bytes) + "-byte key");
        Bytes buffer = randomBytes(rng, 32);
        buffer[31] |= 1; // the byte past every short key is never zero
        Bytes padded(buffer.begin(), buffer.begin() + bytes);
        padded.resize(32, 0);

        TDCP_cast256 shortKey(nullptr), fullKey(nullptr);
        shortKey.Init(buffer.data(), bytes * 8, nullptr);
        fullKey.Init(padded.data(), 256, nullptr);
        EXPECT_EQ(toBytes(shortKey.KeyMaterial()), toBytes(fullKey.KeyMaterial()));
        EXPECT_EQ(toBytes(shortKey.IV()), toBytes(fullKey.IV()));
        Bytes a(16), b(16);
        shortKey.EncryptECB(block.data(), a.data());
        fullKey.EncryptECB(block.data(), b.data());
        EXPECT_EQ(a, b);
    }
}

} // namespace
