// Vorlet — tests of the CAST-128 component: the behaviour particular to this
// cipher (round count, key padding) and the RFC 2144 maintenance test. Its
// published known answers are in test_knownanswers.cpp, the cross-checks in
// crosscheck_cast128.cpp.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "crypto/cast128.h"
#include "testdata.h"

namespace {

using testdata::Bytes;
using testdata::fromHex;
using testdata::Record;
using testdata::toBytes;

std::string where(const Record& r)
{
    return r.group + " (cast128.vec line " + std::to_string(r.line) + ")";
}

} // namespace

// Every known answer's key gives the round count its record names (12 for
// keys of up to 80 bits, 16 above). Wipe keeps the round count, and a second
// Init, here from a 16-round key to a 12-round one, sets it anew.
TEST(Cast128, RoundCountFollowsTheKeySize)
{
    int records = 0;
    TDCP_cast128 c(nullptr);
    for (const auto& rec : testdata::readRecords("cast128.vec")) {
        if (rec.group != "ecb")
            continue;
        SCOPED_TRACE(where(rec));
        const Bytes key = rec.hex("Key");
        c.Init(key.data(), static_cast<int32_t>(key.size() * 8), nullptr);
        EXPECT_EQ(c.RoundCount(), rec.number("Rounds"));
        ++records;
    }
    EXPECT_EQ(records, 4);

    const Bytes keyA = fromHex("0123456712345678234567893456789A");
    const Bytes keyB = fromHex("0123456712");
    c.Init(keyA.data(), 128, nullptr);
    c.Wipe();
    EXPECT_EQ(c.RoundCount(), 16);
    c.Init(keyA.data(), 128, nullptr);
    c.Init(keyB.data(), 40, nullptr);
    EXPECT_EQ(c.RoundCount(), 12);
}

// RFC 2144, Appendix B.2: a million passes in which each 128-bit value keys
// the encryption of the other. Running the passes backwards with DecryptECB
// must then return to the start.
TEST(Cast128, MaintenanceTest)
{
    const auto records = testdata::readRecords("cast128.vec");
    const auto rec = std::find_if(records.begin(), records.end(),
                                  [](const Record& r) { return r.group == "maintenance"; });
    ASSERT_NE(rec, records.end());
    const Bytes start = rec->hex("Start");
    const int iterations = rec->number("Iterations");
    Bytes a = start;
    Bytes b = start;
    TDCP_cast128 c(nullptr);
    for (int i = 0; i < iterations; ++i) {
        c.Init(b.data(), 128, nullptr);
        c.EncryptECB(a.data(), a.data());
        c.EncryptECB(a.data() + 8, a.data() + 8);
        c.Init(a.data(), 128, nullptr);
        c.EncryptECB(b.data(), b.data());
        c.EncryptECB(b.data() + 8, b.data() + 8);
    }
    EXPECT_EQ(a, rec->hex("A"));
    EXPECT_EQ(b, rec->hex("B"));

    for (int i = 0; i < iterations; ++i) {
        c.Init(a.data(), 128, nullptr);
        c.DecryptECB(b.data(), b.data());
        c.DecryptECB(b.data() + 8, b.data() + 8);
        c.Init(b.data(), 128, nullptr);
        c.DecryptECB(a.data(), a.data());
        c.DecryptECB(a.data() + 8, a.data() + 8);
    }
    EXPECT_EQ(a, start);
    EXPECT_EQ(b, start);
}

// A key of n bytes reads only those n bytes and equals the same key padded
// with zero bytes to 10 bytes (n <= 10, 12 rounds) or to 16 bytes (n > 10,
// 16 rounds): bytes beyond the key in the caller's buffer must not count.
TEST(Cast128, ShortKeysArePaddedWithZeros)
{
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int n = 1; n <= 16; ++n) {
        SCOPED_TRACE("key size " + std::to_string(n * 8));
        Bytes buffer(16);
        for (auto& b : buffer)
            b = static_cast<uint8_t>(byte(rng) | 1); // never zero, so stray reads show
        Bytes zeroPadded(buffer.begin(), buffer.begin() + n);
        const int paddedLength = n <= 10 ? 10 : 16;
        zeroPadded.resize(paddedLength, 0);

        TDCP_cast128 shortKey(nullptr);
        TDCP_cast128 longKey(nullptr);
        shortKey.Init(buffer.data(), n * 8, nullptr);
        longKey.Init(zeroPadded.data(), paddedLength * 8, nullptr);
        EXPECT_EQ(shortKey.RoundCount(), longKey.RoundCount());
        EXPECT_EQ(toBytes(shortKey.KeyMaterial()), toBytes(longKey.KeyMaterial()));
        EXPECT_EQ(toBytes(shortKey.IV()), toBytes(longKey.IV()));
    }
}
