// Vorlet — the Twofish component against Crypto++, nettle and libgcrypt:
// key schedule, block transform and CBC for every key size.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cryptopp/modes.h>
#include <cryptopp/twofish.h>
#include <gcrypt.h>
#include <nettle/twofish.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "crypto/twofish.h"
#include "testdata.h"
#include "transforms.h"

namespace {

using testdata::bitsOf;
using testdata::Bytes;
using testdata::randomBytes;
using testdata::toBytes;

// The peers, keyed with the same bytes; each encrypts or decrypts one block.
struct CryptoppPeer {
    CryptoPP::Twofish::Encryption enc;
    CryptoPP::Twofish::Decryption dec;
    explicit CryptoppPeer(const Bytes& key) : enc(key.data(), key.size()), dec(key.data(), key.size()) { }
    Bytes encrypt(const Bytes& in)
    {
        Bytes out(16);
        enc.ProcessBlock(in.data(), out.data());
        return out;
    }
    Bytes decrypt(const Bytes& in)
    {
        Bytes out(16);
        dec.ProcessBlock(in.data(), out.data());
        return out;
    }
};

struct NettlePeer {
    twofish_ctx ctx{};
    explicit NettlePeer(const Bytes& key) { twofish_set_key(&ctx, key.size(), key.data()); }
    Bytes encrypt(const Bytes& in)
    {
        Bytes out(16);
        twofish_encrypt(&ctx, 16, out.data(), in.data());
        return out;
    }
    Bytes decrypt(const Bytes& in)
    {
        Bytes out(16);
        twofish_decrypt(&ctx, 16, out.data(), in.data());
        return out;
    }
};

// libgcrypt takes 16- and 32-byte keys only.
struct GcryptPeer {
    gcry_cipher_hd_t hd = nullptr;
    GcryptPeer(const Bytes& key, int mode)
    {
        gcry_check_version(nullptr);
        EXPECT_EQ(gcry_cipher_open(&hd, GCRY_CIPHER_TWOFISH, mode, 0), 0u);
        EXPECT_EQ(gcry_cipher_setkey(hd, key.data(), key.size()), 0u) << key.size() << " bytes";
    }
    ~GcryptPeer() { gcry_cipher_close(hd); }
    GcryptPeer(const GcryptPeer&) = delete;
    GcryptPeer& operator=(const GcryptPeer&) = delete;
    Bytes encrypt(const Bytes& in)
    {
        Bytes out(in.size());
        EXPECT_EQ(gcry_cipher_encrypt(hd, out.data(), out.size(), in.data(), in.size()), 0u);
        return out;
    }
    Bytes decrypt(const Bytes& in)
    {
        Bytes out(in.size());
        EXPECT_EQ(gcry_cipher_decrypt(hd, out.data(), out.size(), in.data(), in.size()), 0u);
        return out;
    }
};

// The key a peer that takes only full-length keys (Crypto++: 16, 24 or 32
// bytes; libgcrypt: 16 or 32) must use to behave as key: zero bytes up to 128,
// 192 or 256 bits, as the algorithm pads short keys. nettle pads by itself
// and is given the key as it is.
Bytes zeroPadded(const Bytes& key)
{
    Bytes padded = key;
    padded.resize(key.size() <= 16 ? 16 : key.size() <= 24 ? 24 : 32, 0);
    return padded;
}

} // namespace

// Every accepted key size: the key schedule's three lengths, the padding of
// short keys, the switch in the number of S-box key words at 136 and 200
// bits, and both block directions.
TEST_P(TwofishTransforms, MatchesCryptoppNettleAndLibgcryptForEveryKeySize)
{
    std::mt19937 rng(0x7F15u);
    for (int32_t bits = 8; bits <= 256; bits += 8) {
        for (int trial = 0; trial < 3; ++trial) {
            SCOPED_TRACE("key bits " + std::to_string(bits) + ", trial " + std::to_string(trial));
            const Bytes key = randomBytes(rng, static_cast<size_t>(bits / 8));
            TDCP_twofish c(nullptr);
            select(c);
            c.Init(key.data(), bits, nullptr);
            const Bytes padded = zeroPadded(key);
            CryptoppPeer cryptopp(padded);
            NettlePeer nettle(key);
            const bool gcryptTakesIt = padded.size() != 24;
            for (int block = 0; block < 4; ++block) {
                const Bytes plain = randomBytes(rng, 16);
                Bytes ours(16), back(16);
                c.EncryptECB(plain.data(), ours.data());
                c.DecryptECB(ours.data(), back.data());
                EXPECT_EQ(ours, cryptopp.encrypt(plain));
                EXPECT_EQ(ours, nettle.encrypt(plain));
                EXPECT_EQ(back, plain);
                EXPECT_EQ(cryptopp.decrypt(ours), plain);
                if (gcryptTakesIt) {
                    GcryptPeer gcrypt(padded, GCRY_CIPHER_MODE_ECB);
                    EXPECT_EQ(ours, gcrypt.encrypt(plain));
                }
            }
        }
    }
}

// CBC over whole blocks, split into calls of different whole-block lengths,
// against the peers' CBC from our IV, in place and out of place. The lengths
// run the interleaved decryption with and without a rest of single blocks,
// and the encryption chain across calls.
TEST_P(TwofishTransforms, CBCMatchesCryptoppAndLibgcrypt)
{
    std::mt19937 rng(0xCBC2u);
    for (const int32_t bits : {128, 256}) {
        SCOPED_TRACE("key bits " + std::to_string(bits));
        const Bytes key = randomBytes(rng, static_cast<size_t>(bits / 8));
        const Bytes plain = randomBytes(rng, 8192 + 16 * 13);
        TDCP_twofish c(nullptr);
        select(c);
        c.Init(key.data(), bits, nullptr);
        const Bytes iv = toBytes(c.IV());

        CryptoPP::CBC_Mode<CryptoPP::Twofish>::Encryption peer(key.data(), key.size(), iv.data());
        Bytes expected(plain.size());
        peer.ProcessData(expected.data(), plain.data(), plain.size());
        GcryptPeer gcrypt(key, GCRY_CIPHER_MODE_CBC);
        gcry_cipher_setiv(gcrypt.hd, iv.data(), iv.size());
        EXPECT_EQ(gcrypt.encrypt(plain), expected);

        const std::vector<int32_t> calls = {16, 8192, 48, 112, 32};
        Bytes cipher(plain.size());
        size_t offset = 0;
        for (const int32_t n : calls) {
            c.EncryptCBC(plain.data() + offset, cipher.data() + offset, n);
            offset += static_cast<size_t>(n);
        }
        ASSERT_EQ(offset, plain.size());
        EXPECT_EQ(cipher, expected);
        EXPECT_TRUE(std::equal(c.CV().begin(), c.CV().end(), expected.end() - 16));

        c.Reset();
        Bytes inPlace = plain;
        c.EncryptCBC(inPlace.data(), inPlace.data(), static_cast<int32_t>(inPlace.size()));
        EXPECT_EQ(inPlace, expected);

        // Decryption in place, from the IV again, in other splits.
        c.Reset();
        Bytes buffer = cipher;
        offset = 0;
        for (const int32_t n : {8192 + 16 * 5, 16 * 7, 16}) {
            c.DecryptCBC(buffer.data() + offset, buffer.data() + offset, n);
            offset += static_cast<size_t>(n);
        }
        EXPECT_EQ(buffer, plain);

        c.Reset();
        Bytes out(cipher.size());
        c.DecryptCBC(cipher.data(), out.data(), static_cast<int32_t>(cipher.size()));
        EXPECT_EQ(out, plain);
    }
}

// CBC decryption of Crypto++'s ciphertext in one call of every length from 1
// to 13 blocks and of 512 blocks, for the three key lengths: every number of
// interleaved groups with every rest of single blocks, out of place and in
// place. The chaining value ends as the last ciphertext block, and the next
// call goes on from it.
TEST_P(TwofishTransforms, CbcDecryptionOfEveryLengthMatchesCryptopp)
{
    std::mt19937 rng(0xDEC3u);
    std::vector<int> blockCounts;
    for (int n = 1; n <= 13; ++n)
        blockCounts.push_back(n);
    blockCounts.push_back(512);
    for (const int32_t bits : {128, 192, 256}) {
        for (const int n : blockCounts) {
            SCOPED_TRACE("key bits " + std::to_string(bits) + ", blocks " + std::to_string(n));
            const Bytes key = randomBytes(rng, static_cast<size_t>(bits / 8));
            const Bytes iv = randomBytes(rng, 16);
            const Bytes plain = randomBytes(rng, static_cast<size_t>(n) * 16 + 16);
            Bytes cipher(plain.size());
            CryptoPP::CBC_Mode<CryptoPP::Twofish>::Encryption peer(key.data(), key.size(), iv.data());
            peer.ProcessData(cipher.data(), plain.data(), plain.size());
            const auto size = static_cast<int32_t>(n * 16);

            TDCP_twofish c(nullptr);
            select(c);
            c.Init(key.data(), bits, iv.data());
            Bytes out(plain.size());
            c.DecryptCBC(cipher.data(), out.data(), size);
            EXPECT_TRUE(std::equal(c.CV().begin(), c.CV().end(), cipher.begin() + size - 16));
            c.DecryptCBC(cipher.data() + size, out.data() + size, 16);
            EXPECT_EQ(out, plain);

            c.Reset();
            Bytes inPlace = cipher;
            c.DecryptCBC(inPlace.data(), inPlace.data(), size);
            EXPECT_TRUE(std::equal(c.CV().begin(), c.CV().end(), cipher.begin() + size - 16));
            c.DecryptCBC(inPlace.data() + size, inPlace.data() + size, 16);
            EXPECT_EQ(inPlace, plain);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Twofish, TwofishTransforms, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return param.param ? "Portable" : "Selected";
                         });
