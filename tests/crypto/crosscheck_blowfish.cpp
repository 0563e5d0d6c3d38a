// Vorlet — the Blowfish component against OpenSSL and Crypto++: key
// schedule, block transform and CBC for every key size.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

// The low-level BF_* calls are deprecated in OpenSSL 3 but remain the most
// direct independent reference: they take every key length from 1 byte up.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/blowfish.h>

#include <crypto++/blowfish.h>
#include <crypto++/modes.h>

#include "crypto/blowfish.h"
#include "testdata.h"
#include "transforms.h"

namespace {

using testdata::Bytes;
using testdata::randomBytes;

// The cipher of OpenSSL's BF_* interface under one key.
struct OpenSslBlowfish {
    BF_KEY key;
    explicit OpenSslBlowfish(const Bytes& k) { BF_set_key(&key, static_cast<int>(k.size()), k.data()); }
    Bytes encryptBlock(const Bytes& in)
    {
        Bytes out(8);
        BF_ecb_encrypt(in.data(), out.data(), &key, BF_ENCRYPT);
        return out;
    }
    Bytes encryptCbc(const Bytes& in, Bytes iv)
    {
        Bytes out(in.size());
        BF_cbc_encrypt(in.data(), out.data(), static_cast<long>(in.size()), &key, iv.data(), BF_ENCRYPT);
        return out;
    }
};

// Crypto++ accepts keys of 4 to 56 bytes. Blowfish uses its key bytes
// cyclically over the 72 bytes of the P-array, so a key repeated to a whole
// multiple of its length is the same key; shorter keys go to Crypto++ that way.
Bytes forCryptoPP(const Bytes& key)
{
    Bytes k = key;
    while (k.size() < CryptoPP::Blowfish::MIN_KEYLENGTH)
        k.insert(k.end(), key.begin(), key.end());
    return k;
}

} // namespace

// Key schedule and block transform against both references, for random keys
// of every accepted size and random blocks. The default IV is compared too:
// it is the references' encryption of an all-0xFF block.
TEST_P(BlowfishTransforms, MatchesReferencesForEveryKeySize)
{
    std::mt19937 rng(0x5EED0B1F);
    TDCP_blowfish bf(nullptr);
    select(bf);
    for (int32_t bits = 8; bits <= 448; bits += 8) {
        for (int trial = 0; trial < 3; ++trial) {
            const Bytes key = randomBytes(rng, static_cast<size_t>(bits / 8));
            SCOPED_TRACE("key size " + std::to_string(bits) + ", trial " + std::to_string(trial));
            bf.Init(key.data(), bits, nullptr);
            OpenSslBlowfish ossl(key);
            const Bytes cppKey = forCryptoPP(key);
            CryptoPP::BlowfishEncryption cpp(cppKey.data(), cppKey.size());

            const Bytes ones(8, 0xFF);
            EXPECT_EQ(Bytes(bf.IV().begin(), bf.IV().end()), ossl.encryptBlock(ones));

            for (int block = 0; block < 4; ++block) {
                const Bytes plain = randomBytes(rng, 8);
                Bytes ours(8);
                bf.EncryptECB(plain.data(), ours.data());
                EXPECT_EQ(ours, ossl.encryptBlock(plain));
                Bytes theirs(8);
                cpp.ProcessBlock(plain.data(), theirs.data());
                EXPECT_EQ(ours, theirs);
                bf.DecryptECB(ours.data(), ours.data());
                EXPECT_EQ(ours, plain);
            }
        }
    }
}

// CBC over whole blocks against the references' CBC from the same IV, for
// lengths of 1 to 40 blocks and one 8192-byte chunk, so that decryption runs
// through every mix of interleaved groups and single blocks; decryption is
// checked in place and out of place.
TEST_P(BlowfishTransforms, CbcMatchesReferences)
{
    std::mt19937 rng(0xB10CC8C);
    TDCP_blowfish bf(nullptr);
    select(bf);
    std::vector<int> blockCounts;
    for (int n = 1; n <= 40; ++n)
        blockCounts.push_back(n);
    blockCounts.push_back(1024);
    for (const int32_t bits : {64, 128, 256, 448}) {
        for (const int n : blockCounts) {
            SCOPED_TRACE("key size " + std::to_string(bits) + ", blocks " + std::to_string(n));
            const Bytes key = randomBytes(rng, static_cast<size_t>(bits / 8));
            const Bytes iv = randomBytes(rng, 8);
            const Bytes plain = randomBytes(rng, static_cast<size_t>(n) * 8);
            const auto size = static_cast<int32_t>(plain.size());

            bf.Init(key.data(), bits, iv.data());
            Bytes cipher(plain.size());
            bf.EncryptCBC(plain.data(), cipher.data(), size);
            EXPECT_EQ(cipher, OpenSslBlowfish(key).encryptCbc(plain, iv));
            Bytes theirs(plain.size());
            CryptoPP::CBC_Mode<CryptoPP::Blowfish>::Encryption cpp(key.data(), key.size(), iv.data());
            cpp.ProcessData(theirs.data(), plain.data(), plain.size());
            EXPECT_EQ(cipher, theirs);
            // CV ends as the last ciphertext block.
            EXPECT_TRUE(std::equal(bf.CV().begin(), bf.CV().end(), cipher.end() - 8));

            bf.Reset();
            Bytes out(plain.size());
            bf.DecryptCBC(cipher.data(), out.data(), size);
            EXPECT_EQ(out, plain);
            bf.Reset();
            bf.DecryptCBC(cipher.data(), cipher.data(), size);
            EXPECT_EQ(cipher, plain);
            EXPECT_TRUE(std::equal(bf.CV().begin(), bf.CV().end(), theirs.end() - 8));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Blowfish, BlowfishTransforms, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return param.param ? "Portable" : "Selected";
                         });
