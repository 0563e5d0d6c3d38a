// Vorlet — the CAST-128 component against OpenSSL and Crypto++: key
// schedule, block transform and CBC for every key size.
// SPDX-License-Identifier: MIT
#define OPENSSL_SUPPRESS_DEPRECATED // the low-level CAST API is the plain reference we want
#include <openssl/cast.h>

#include <cryptopp/cast.h>
#include <cryptopp/modes.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "crypto/cast128.h"
#include "testdata.h"
#include "transforms.h"

namespace {

using testdata::Bytes;
using testdata::toBytes;

// The key of n bytes, zero-padded to the length a peer accepts. RFC 2144,
// section 2.5, defines a short key as the same key padded with zero bytes,
// and the round count follows the unpadded length; padding up to 5 bytes
// (Crypto++'s minimum) keeps every key below 5 bytes on 12 rounds.
Bytes padded(const Bytes& key, size_t length)
{
    Bytes out = key;
    if (out.size() < length)
        out.resize(length, 0);
    return out;
}

} // namespace

// Key schedule and block transform against OpenSSL (keys of 1 to 16 bytes)
// and Crypto++ (5 to 16 bytes; shorter keys through their zero-padded
// 5-byte form), for every key size, random keys and random blocks.
TEST_P(Cast128Transforms, CrossCheckEcb)
{
    std::mt19937 rng(20240128);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int n = 1; n <= 16; ++n) {
        for (int trial = 0; trial < 40; ++trial) {
            Bytes key(n);
            for (auto& k : key)
                k = static_cast<uint8_t>(byte(rng));
            SCOPED_TRACE("key size " + std::to_string(n * 8) + ", trial " + std::to_string(trial));

            TDCP_cast128 ours(nullptr);
            select(ours);
            ours.Init(key.data(), n * 8, nullptr);
            EXPECT_EQ(ours.RoundCount(), n <= 10 ? 12 : 16);
            CAST_KEY ossl;
            CAST_set_key(&ossl, n, key.data());
            const Bytes cppKey = padded(key, 5);
            CryptoPP::CAST128::Encryption cppEnc(cppKey.data(), cppKey.size());
            CryptoPP::CAST128::Decryption cppDec(cppKey.data(), cppKey.size());

            for (int block = 0; block < 4; ++block) {
                Bytes pt(8);
                for (auto& p : pt)
                    p = static_cast<uint8_t>(byte(rng));
                Bytes ct(8), viaOssl(8), viaCpp(8), back(8);
                ours.EncryptECB(pt.data(), ct.data());
                CAST_ecb_encrypt(pt.data(), viaOssl.data(), &ossl, CAST_ENCRYPT);
                cppEnc.ProcessBlock(pt.data(), viaCpp.data());
                ASSERT_EQ(ct, viaOssl);
                ASSERT_EQ(ct, viaCpp);

                ours.DecryptECB(ct.data(), back.data());
                ASSERT_EQ(back, pt);
                // Decrypting a random block checks the inverse on its own,
                // not only as the undoing of our own encryption.
                ours.DecryptECB(pt.data(), back.data());
                cppDec.ProcessBlock(pt.data(), viaCpp.data());
                ASSERT_EQ(back, viaCpp);
            }
        }
    }
}

// CBC over whole blocks against the peers' CBC started from our IV, for 1 to
// 24 blocks and one long run, so that decryption goes through every mix of
// interleaved groups and leftover blocks, with 12 and with 16 rounds.
// Decryption is checked out of place and in place.
TEST_P(Cast128Transforms, CrossCheckCbc)
{
    std::mt19937 rng(128128);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<int> blockCounts;
    for (int blocks = 1; blocks <= 24; ++blocks)
        blockCounts.push_back(blocks);
    blockCounts.push_back(1024 + 3);
    for (int blocks : blockCounts) {
        for (int n : {5, 16}) {
            SCOPED_TRACE(std::to_string(blocks) + " blocks, key size " + std::to_string(n * 8));
            Bytes key(n);
            for (auto& k : key)
                k = static_cast<uint8_t>(byte(rng));
            Bytes plain(static_cast<size_t>(blocks) * 8);
            for (auto& p : plain)
                p = static_cast<uint8_t>(byte(rng));
            const auto size = static_cast<int32_t>(plain.size());

            TDCP_cast128 ours(nullptr);
            select(ours);
            ours.Init(key.data(), n * 8, nullptr);
            const Bytes iv = toBytes(ours.IV());

            Bytes data = plain;
            ours.EncryptCBC(data.data(), data.data(), size);
            Bytes viaOssl(plain.size());
            CAST_KEY ossl;
            CAST_set_key(&ossl, n, key.data());
            Bytes ivCopy = iv;
            CAST_cbc_encrypt(plain.data(), viaOssl.data(), size, &ossl, ivCopy.data(), CAST_ENCRYPT);
            ASSERT_EQ(data, viaOssl);
            // The chaining vector ends as the last ciphertext block.
            EXPECT_EQ(toBytes(ours.CV()), Bytes(data.end() - 8, data.end()));

            Bytes viaCpp(plain.size());
            CryptoPP::CBC_Mode<CryptoPP::CAST128>::Decryption cppDec(key.data(), key.size(), iv.data());
            cppDec.ProcessData(viaCpp.data(), data.data(), data.size());
            ASSERT_EQ(viaCpp, plain);
            ours.Reset();
            Bytes out(plain.size());
            ours.DecryptCBC(data.data(), out.data(), size);
            EXPECT_EQ(out, plain);
            EXPECT_EQ(toBytes(ours.CV()), Bytes(viaOssl.end() - 8, viaOssl.end()));
            ours.Reset();
            ours.DecryptCBC(data.data(), data.data(), size);
            EXPECT_EQ(data, plain);
            EXPECT_EQ(toBytes(ours.CV()), Bytes(viaOssl.end() - 8, viaOssl.end()));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cast128, Cast128Transforms, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return param.param ? "Portable" : "Selected";
                         });
