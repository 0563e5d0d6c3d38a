// Vorlet — tests of the Blowfish component: published known answers and the
// class's own values and edge cases (the cross-checks against OpenSSL and
// Crypto++ are in crosscheck_blowfish.cpp).
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "blowfish_transforms.h"
#include "crypto/blowfish.h"
#include "testdata.h"

namespace {

using testdata::Bytes;
using testdata::fromHex;
using testdata::randomBytes;

Bytes keyMaterial(const TDCP_blowfish& bf)
{
    const auto km = bf.KeyMaterial();
    return {km.begin(), km.end()};
}

} // namespace

// Every published record, both directions: ECB also in place, CBC from the
// given IV, then Reset and decryption in place.
TEST_P(BlowfishTransforms, PublishedVectors)
{
    // "[mode] source" headers, then one record per line of hexadecimal fields.
    const auto records = testdata::readRows("blowfish.vec");
    int ecb = 0;
    int cbc = 0;
    TDCP_blowfish bf(nullptr);
    select(bf);
    for (const auto& rec : records) {
        SCOPED_TRACE(rec.group + "\n" + rec.text);
        const Bytes key = rec.hex(0);
        if (rec.group.starts_with("[ecb]")) {
            ASSERT_EQ(rec.fields.size(), 3u);
            const Bytes plain = rec.hex(1);
            const Bytes cipher = rec.hex(2);
            bf.Init(key.data(), static_cast<int32_t>(key.size() * 8), nullptr);
            Bytes out(8);
            bf.EncryptECB(plain.data(), out.data());
            EXPECT_EQ(out, cipher);
            bf.DecryptECB(cipher.data(), out.data());
            EXPECT_EQ(out, plain);
            Bytes inPlace = plain;
            bf.EncryptECB(inPlace.data(), inPlace.data());
            EXPECT_EQ(inPlace, cipher);
            bf.DecryptECB(inPlace.data(), inPlace.data());
            EXPECT_EQ(inPlace, plain);
            ++ecb;
        } else {
            ASSERT_TRUE(rec.group.starts_with("[cbc]"));
            ASSERT_EQ(rec.fields.size(), 4u);
            const Bytes iv = rec.hex(1);
            const Bytes plain = rec.hex(2);
            const Bytes cipher = rec.hex(3);
            const auto size = static_cast<int32_t>(plain.size());
            bf.Init(key.data(), static_cast<int32_t>(key.size() * 8), iv.data());
            Bytes out(plain.size());
            bf.EncryptCBC(plain.data(), out.data(), size);
            EXPECT_EQ(out, cipher);
            bf.Reset();
            bf.DecryptCBC(out.data(), out.data(), size);
            EXPECT_EQ(out, plain);
            ++cbc;
        }
    }
    // 34 ECB records with 64-bit keys, 24 with keys of 1 to 24 bytes, one CBC.
    EXPECT_EQ(ecb, 58);
    EXPECT_EQ(cbc, 1);
}

// The class values, and the default IV under the all-zero 64-bit key: the
// encryption of eight 0xFF bytes, 01 49 33 E0 CD AF F6 E4.
TEST(Blowfish, ClassValuesAndZeroKeyDefaultIv)
{
    TDCP_blowfish bf(nullptr);
    EXPECT_EQ(bf.Algorithm(), "Blowfish");
    EXPECT_EQ(bf.BlockSize(), 64);
    EXPECT_EQ(bf.MaxKeySize(), 448);
    EXPECT_EQ(bf.AlgorithmId(), 5);

    const Bytes zeroKey(8, 0x00);
    bf.Init(zeroKey.data(), 64, nullptr);
    const Bytes expected = fromHex("014933E0CDAFF6E4");
    EXPECT_EQ(Bytes(bf.IV().begin(), bf.IV().end()), expected);
    EXPECT_EQ(Bytes(bf.CV().begin(), bf.CV().end()), expected);
    const Bytes ones(8, 0xFF);
    Bytes out(8);
    bf.EncryptECB(ones.data(), out.data());
    EXPECT_EQ(out, expected);
}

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

// A new component and a wiped one hold only 0xFF in the P-array and S-boxes;
// keying again after another key gives exactly the tables and IV of a fresh
// component (the initial tables are copied in anew each time).
TEST(Blowfish, WipeAndSecondInit)
{
    TDCP_blowfish fresh(nullptr);
    const Bytes allFF(fresh.KeyMaterial().size(), 0xFF);
    EXPECT_EQ(allFF.size(), 4u * 256 * 4 + 18 * 4);
    EXPECT_EQ(keyMaterial(fresh), allFF);

    const Bytes keyA = fromHex("00112233445566778899AABBCCDDEEFF00112233445566778899AABBCCDDEEFF");
    const Bytes keyB = fromHex("F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677");
    TDCP_blowfish used(nullptr);
    used.Init(keyA.data(), 256, nullptr);
    used.Wipe();
    EXPECT_FALSE(used.Initialized());
    EXPECT_EQ(keyMaterial(used), allFF);
    EXPECT_EQ(Bytes(used.IV().begin(), used.IV().end()), Bytes(8, 0xFF));
    EXPECT_EQ(Bytes(used.CV().begin(), used.CV().end()), Bytes(8, 0xFF));

    used.Init(keyA.data(), 256, nullptr);
    used.Init(keyB.data(), 192, nullptr);
    fresh.Init(keyB.data(), 192, nullptr);
    EXPECT_EQ(keyMaterial(used), keyMaterial(fresh));
    EXPECT_TRUE(std::equal(used.IV().begin(), used.IV().end(), fresh.IV().begin()));
}

INSTANTIATE_TEST_SUITE_P(Blowfish, BlowfishTransforms, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Portable" : "Selected";
                         });
