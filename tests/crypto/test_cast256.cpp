// Vorlet — tests of the CAST-256 component: the RFC 2612 known answers and
// default IVs, a cross-check against Crypto++ over every accepted key size,
// and the behaviour particular to this cipher (key padding, wiping, re-keying).
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <crypto++/cast.h>
#include <crypto++/modes.h>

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

// Crypto++ accepts keys of 16 to 32 bytes in steps of 4 and zero-pads them to
// 32 bytes itself; RFC 2612 defines every shorter key the same way, so any
// other length is compared through the key padded to 32 bytes.
Bytes peerKey(const Bytes& key)
{
    if (key.size() >= 16 && key.size() % 4 == 0)
        return key;
    Bytes padded = key;
    padded.resize(32, 0);
    return padded;
}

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

// Key schedule and both block transforms against Crypto++ for random keys of
// every accepted size, 8 to 256 bits.
TEST(Cast256, MatchesCryptoppForEveryKeySize)
{
    std::mt19937 rng(2612);
    for (int bytes = 1; bytes <= 32; ++bytes) {
        for (int trial = 0; trial < 4; ++trial) {
            const Bytes key = randomBytes(rng, static_cast<size_t>(bytes));
            SCOPED_TRACE("key size " + std::to_string(bytes * 8) + ", trial " + std::to_string(trial));
            TDCP_cast256 c(nullptr);
            c.Init(key.data(), bitsOf(key), nullptr);
            const Bytes pk = peerKey(key);
            CryptoPP::CAST256::Encryption peerEnc(pk.data(), pk.size());
            CryptoPP::CAST256::Decryption peerDec(pk.data(), pk.size());
            for (int n = 0; n < 8; ++n) {
                const Bytes block = randomBytes(rng, 16);
                Bytes ours(16), theirs(16);
                c.EncryptECB(block.data(), ours.data());
                peerEnc.ProcessBlock(block.data(), theirs.data());
                ASSERT_EQ(ours, theirs);
                c.DecryptECB(block.data(), ours.data());
                peerDec.ProcessBlock(block.data(), theirs.data());
                ASSERT_EQ(ours, theirs);
            }
        }
    }
}

// CBC over whole blocks against Crypto++'s CBC with the same IV. The lengths
// cover the multi-block decryption path, its remainder, and a chain carried
// over two calls; decryption runs both in place and out of place.
TEST(Cast256, CbcMatchesCryptopp)
{
    std::mt19937 rng(2144);
    for (int blocks : {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 64, 513}) {
        SCOPED_TRACE(std::to_string(blocks) + " blocks");
        const Bytes key = randomBytes(rng, 32);
        const Bytes iv = randomBytes(rng, 16);
        const Bytes plain = randomBytes(rng, static_cast<size_t>(blocks) * 16);
        const auto size = static_cast<int32_t>(plain.size());

        Bytes expected(plain.size());
        CryptoPP::CBC_Mode<CryptoPP::CAST256>::Encryption peer(key.data(), key.size(), iv.data());
        peer.ProcessData(expected.data(), plain.data(), plain.size());

        TDCP_cast256 c(nullptr);
        c.Init(key.data(), 256, iv.data());
        Bytes cipher(plain.size());
        const int32_t split = (blocks / 2) * 16;
        c.EncryptCBC(plain.data(), cipher.data(), split);
        c.EncryptCBC(plain.data() + split, cipher.data() + split, size - split);
        EXPECT_EQ(cipher, expected);
        EXPECT_TRUE(std::equal(c.CV().begin(), c.CV().end(), expected.end() - 16));

        c.Reset();
        Bytes decrypted(plain.size());
        c.DecryptCBC(cipher.data(), decrypted.data(), size);
        EXPECT_EQ(decrypted, plain);
        EXPECT_TRUE(std::equal(c.CV().begin(), c.CV().end(), expected.end() - 16));

        c.Reset();
        c.DecryptCBC(cipher.data(), cipher.data(), split);
        c.DecryptCBC(cipher.data() + split, cipher.data() + split, size - split);
        EXPECT_EQ(cipher, plain);
    }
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
