// Vorlet — the CAST-256 component against Crypto++: key schedule, both block
// transforms and CBC over every accepted key size.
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
#include "transforms.h"

namespace {

using testdata::bitsOf;
using testdata::Bytes;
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

} // namespace

// CBC over whole blocks against Crypto++'s CBC with the same IV, through the
// selected and the portable decryption kernel. The lengths cover the
// multi-block decryption path, its remainder, and a chain carried over two
// calls; decryption runs both in place and out of place.
TEST_P(Cast256Transforms, CbcMatchesCryptopp)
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
        select(c);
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

INSTANTIATE_TEST_SUITE_P(Cast256, Cast256Transforms, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return param.param ? "Portable" : "Selected";
                         });
