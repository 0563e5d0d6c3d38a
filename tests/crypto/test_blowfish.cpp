// Vorlet — tests of the Blowfish component's own key rule. Its published
// known answers are in test_knownanswers.cpp, the cross-checks against
// OpenSSL and Crypto++ in crosscheck_blowfish.cpp.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "crypto/blowfish.h"
#include "testdata.h"

namespace {

using testdata::Bytes;
using testdata::randomBytes;

Bytes keyMaterial(const TDCP_blowfish& bf)
{
    const auto km = bf.KeyMaterial();
    return {km.begin(), km.end()};
}

} // namespace

// Key bytes are used cyclically, not padded: a 1-byte key puts that byte in
// every position of all 18 P-array words, so it keys exactly like the same
// byte repeated to 4 or 56 bytes; any key of up to 28 bytes keys like itself
// repeated twice; and a zero-padded key is a different key.
TEST(Blowfish, KeyBytesAreUsedCyclically)
{
    std::mt19937 rng(0xC1C11C);
    TDCP_blowfish a(nullptr);
    TDCP_blowfish b(nullptr);

    a.Init("\xA5", 8, nullptr);
    b.Init("\xA5\xA5\xA5\xA5", 32, nullptr);
    EXPECT_EQ(keyMaterial(a), keyMaterial(b));
    const Bytes fiftySix(56, 0xA5);
    b.Init(fiftySix.data(), 448, nullptr);
    EXPECT_EQ(keyMaterial(a), keyMaterial(b));

    for (int32_t n = 1; n <= 28; ++n) {
        SCOPED_TRACE("key bytes " + std::to_string(n));
        const Bytes key = randomBytes(rng, static_cast<size_t>(n));
        Bytes twice = key;
        twice.insert(twice.end(), key.begin(), key.end());
        Bytes padded = key;
        padded.resize(twice.size(), 0x00);
        a.Init(key.data(), n * 8, nullptr);
        b.Init(twice.data(), n * 16, nullptr);
        EXPECT_EQ(keyMaterial(a), keyMaterial(b));
        b.Init(padded.data(), n * 16, nullptr);
        EXPECT_NE(keyMaterial(a), keyMaterial(b));
    }
}
