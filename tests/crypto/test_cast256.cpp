// Vorlet — tests of the CAST-256 component: the RFC 2612 known answers and
// default IVs, and the behaviour particular to this cipher (key padding,
// wiping, re-keying). The cross-check is in crosscheck_cast256.cpp.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "crypto/cast256.h"
#include "testdata.h"

namespace {

using testdata::Bytes;
using testdata::bitsOf;
using testdata::randomBytes;
using testdata::toBytes;

TEST(Cast256, KnownAnswersBothDirections)
{
    const auto records = testdata::readRecords("cast256.vec");
    int ecb = 0, iv = 0;
    for (const auto& r : records) {
        SCOPED_TRACE("cast256.vec line " + std::to_string(r.line));
        const Bytes key = r.hex("Key");
        TDCP_cast256 c(nullptr);
        c.Init(key.data(), bitsOf(key), nullptr);
        if (r.group == "ecb") {
            ++ecb;
            Bytes out(16);
            c.EncryptECB(r.hex("Plain").data(), out.data());
            EXPECT_EQ(out, r.hex("Cipher"));
            c.DecryptECB(r.hex("Cipher").data(), out.data());
            EXPECT_EQ(out, r.hex("Plain"));
            // In place, both directions.
            Bytes buf = r.hex("Plain");
            c.EncryptECB(buf.data(), buf.data());
            EXPECT_EQ(buf, r.hex("Cipher"));
            c.DecryptECB(buf.data(), buf.data());
            EXPECT_EQ(buf, r.hex("Plain"));
        } else if (r.group == "default-iv") {
            ++iv;
            EXPECT_EQ(toBytes(c.IV()), r.hex("IV"));
            EXPECT_EQ(toBytes(c.CV()), r.hex("IV"));
        } else {
            ADD_FAILURE() << "unknown group " << r.group;
        }
    }
    EXPECT_EQ(ecb, 3);
    EXPECT_EQ(iv, 2);
}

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

// A new component and a wiped one hold only 0xFF bytes in every subkey, IV and
// CV; a keyed one does not, and a second Init leaves no trace of the first.
TEST(Cast256, WipeAndRekey)
{
    auto allFF = [](std::span<const uint8_t> s) {
        return std::all_of(s.begin(), s.end(), [](uint8_t b) { return b == 0xFF; });
    };
    std::mt19937 rng(256);
    const Bytes first = randomBytes(rng, 32);
    const Bytes second = randomBytes(rng, 20);

    TDCP_cast256 c(nullptr);
    EXPECT_EQ(c.KeyMaterial().size(), 2u * 12 * 4 * 4);
    EXPECT_TRUE(allFF(c.KeyMaterial()));
    EXPECT_TRUE(allFF(c.IV()));
    EXPECT_TRUE(allFF(c.CV()));

    c.Init(first.data(), 256, nullptr);
    EXPECT_FALSE(allFF(c.KeyMaterial()));
    c.Init(second.data(), 160, nullptr);
    TDCP_cast256 fresh(nullptr);
    fresh.Init(second.data(), 160, nullptr);
    EXPECT_EQ(toBytes(c.KeyMaterial()), toBytes(fresh.KeyMaterial()));
    EXPECT_EQ(toBytes(c.IV()), toBytes(fresh.IV()));
    EXPECT_EQ(toBytes(c.CV()), toBytes(fresh.CV()));

    c.Wipe();
    EXPECT_FALSE(c.Initialized());
    EXPECT_TRUE(allFF(c.KeyMaterial()));
    EXPECT_TRUE(allFF(c.IV()));
    EXPECT_TRUE(allFF(c.CV()));
}

} // namespace
