// Vorlet — tests of the CAST-128 component: the RFC 2144 known answers and
// the behaviour particular to this cipher (round count, key padding, wiping,
// re-keying). The cross-checks are in crosscheck_cast128.cpp.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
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

// Every known answer encrypts and decrypts through the ECB operations, with
// the round count the key size implies; the default-IV records give the IV
// and CV that Init derives without an IV.
TEST(Cast128, KnownAnswers)
{
    const auto records = testdata::readRecords("cast128.vec");
    int ecb = 0;
    int iv = 0;
    for (const auto& rec : records) {
        if (!rec.has("Key"))
            continue;
        SCOPED_TRACE(where(rec));
        const Bytes key = rec.hex("Key");
        TDCP_cast128 c(nullptr);
        c.Init(key.data(), static_cast<int32_t>(key.size() * 8), nullptr);
        if (rec.has("Ciphertext")) {
            ++ecb;
            const Bytes pt = rec.hex("Plaintext");
            const Bytes ct = rec.hex("Ciphertext");
            Bytes out(8);
            c.EncryptECB(pt.data(), out.data());
            EXPECT_EQ(out, ct);
            c.DecryptECB(ct.data(), out.data());
            EXPECT_EQ(out, pt);
            EXPECT_EQ(c.RoundCount(), rec.number("Rounds"));
        }
        if (rec.has("DefaultIV")) {
            ++iv;
            const Bytes expected = rec.hex("DefaultIV");
            EXPECT_EQ(toBytes(c.IV()), expected);
            EXPECT_EQ(toBytes(c.CV()), expected);

            // An IV given to Init is taken as it is, in both IV and CV.
            const std::array<uint8_t, 8> given{0x00, 0x11, 0x22, 0x33, 0xFF, 0xEE, 0xDD, 0xCC};
            c.Init(key.data(), static_cast<int32_t>(key.size() * 8), given.data());
            EXPECT_EQ(toBytes(c.IV()), Bytes(given.begin(), given.end()));
            EXPECT_EQ(toBytes(c.CV()), Bytes(given.begin(), given.end()));
        }
    }
    EXPECT_EQ(ecb, 4);
    EXPECT_EQ(iv, 1);
}

// RFC 2144, Appendix B.2: a million passes in which each 128-bit value keys
// the encryption of the other. Running the passes backwards with DecryptECB
// must then return to the start.
TEST(Cast128, MaintenanceTest)
{
    const auto records = testdata::readRecords("cast128.vec");
    const auto rec = std::find_if(records.begin(), records.end(),
                                  [](const Record& r) { return r.has("Iterations"); });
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

// A new component and a wiped one hold 0xFF in all key material, IV and CV;
// Wipe keeps the round count. A second Init, here from a 16-round key to a
// 12-round one, leaves exactly the state of a fresh Init with that key.
TEST(Cast128, WipeAndRekey)
{
    const Bytes allFF(8, 0xFF);
    const Bytes keyA = fromHex("0123456712345678234567893456789A");
    const Bytes keyB = fromHex("0123456712");

    TDCP_cast128 c(nullptr);
    EXPECT_EQ(c.Algorithm(), "Cast128");
    EXPECT_EQ(c.BlockSize(), 64);
    EXPECT_EQ(c.MaxKeySize(), 128);
    EXPECT_EQ(c.AlgorithmId(), 7);
    EXPECT_FALSE(c.Initialized());
    EXPECT_EQ(toBytes(c.KeyMaterial()), Bytes(c.KeyMaterial().size(), 0xFF));
    EXPECT_EQ(toBytes(c.IV()), allFF);
    EXPECT_EQ(toBytes(c.CV()), allFF);

    c.Init(keyA.data(), 128, nullptr);
    EXPECT_NE(toBytes(c.KeyMaterial()), Bytes(c.KeyMaterial().size(), 0xFF));
    c.Wipe();
    EXPECT_FALSE(c.Initialized());
    EXPECT_EQ(toBytes(c.KeyMaterial()), Bytes(c.KeyMaterial().size(), 0xFF));
    EXPECT_EQ(toBytes(c.IV()), allFF);
    EXPECT_EQ(toBytes(c.CV()), allFF);
    EXPECT_EQ(c.RoundCount(), 16);

    c.Init(keyA.data(), 128, nullptr);
    Bytes block(16, 0x5A);
    c.EncryptCBC(block.data(), block.data(), 16); // move CV away from IV
    c.Init(keyB.data(), 40, nullptr);
    TDCP_cast128 fresh(nullptr);
    fresh.Init(keyB.data(), 40, nullptr);
    EXPECT_EQ(c.RoundCount(), 12);
    EXPECT_EQ(toBytes(c.KeyMaterial()), toBytes(fresh.KeyMaterial()));
    EXPECT_EQ(toBytes(c.IV()), toBytes(fresh.IV()));
    EXPECT_EQ(toBytes(c.CV()), toBytes(fresh.CV()));
}

// The block transform reads the whole input before it writes: in place gives
// the same as separate buffers, in both directions.
TEST(Cast128, InPlaceEcb)
{
    const Bytes key = fromHex("0123456712345678234567893456789A");
    const Bytes pt = fromHex("0123456789ABCDEF");
    TDCP_cast128 c(nullptr);
    c.Init(key.data(), 128, nullptr);
    Bytes separate(8);
    c.EncryptECB(pt.data(), separate.data());
    Bytes buffer = pt;
    c.EncryptECB(buffer.data(), buffer.data());
    EXPECT_EQ(buffer, separate);
    c.DecryptECB(buffer.data(), buffer.data());
    EXPECT_EQ(buffer, pt);
}
