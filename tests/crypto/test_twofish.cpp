// Vorlet — tests of the Twofish component: the published known answers, the
// iterated known-answer chain, and cross-checks of the key schedule, the
// block transform and CBC against Crypto++, nettle and libgcrypt.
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

namespace {

using testdata::Bytes;
using testdata::bitsOf;
using testdata::fromHex;
using testdata::randomBytes;
using testdata::Record;
using testdata::toBytes;

// The records of one group of tests/data/twofish.vec.
std::vector<Record> readVectors(const std::string& group)
{
    std::vector<Record> records = testdata::readRecords("twofish.vec");
    std::erase_if(records, [&](const Record& r) { return r.group != group; });
    return records;
}

std::string where(const Record& r)
{
    return "twofish.vec line " + std::to_string(r.line);
}

// Encrypts and decrypts one block out of place and in place, and checks both
// against the expected pair.
void expectBlockPair(TDCP_twofish& c, const Bytes& plain, const Bytes& cipher)
{
    Bytes out(16);
    c.EncryptECB(plain.data(), out.data());
    EXPECT_EQ(out, cipher);
    c.DecryptECB(cipher.data(), out.data());
    EXPECT_EQ(out, plain);

    Bytes inPlace = plain;
    c.EncryptECB(inPlace.data(), inPlace.data());
    EXPECT_EQ(inPlace, cipher);
    c.DecryptECB(inPlace.data(), inPlace.data());
    EXPECT_EQ(inPlace, plain);
}

TEST(Twofish, PublishedKnownAnswersBothDirections)
{
    const auto records = readVectors("ecb");
    ASSERT_EQ(records.size(), 11u);
    TDCP_twofish c(nullptr);
    for (const auto& r : records) {
        SCOPED_TRACE(where(r));
        const Bytes key = r.hex("Key");
        c.Init(key.data(), bitsOf(key), nullptr);
        expectBlockPair(c, r.hex("Plain"), r.hex("Cipher"));
    }
}

// Forty-nine key schedules per key length, each keyed by earlier output: a
// single wrong subkey or S-box entry anywhere shows in the last block.
TEST(Twofish, IteratedKnownAnswerChain)
{
    const auto records = readVectors("chain");
    ASSERT_EQ(records.size(), 3u);
    for (const auto& r : records) {
        SCOPED_TRACE(where(r));
        const int bits = r.number("Bits");
        const size_t keyBytes = static_cast<size_t>(bits / 8);
        Bytes key(keyBytes, 0), plain(16, 0), cipher(16), back(16);
        TDCP_twofish c(nullptr);
        for (int i = 1; i <= r.number("Count"); ++i) {
            c.Init(key.data(), bits, nullptr);
            c.EncryptECB(plain.data(), cipher.data());
            c.DecryptECB(cipher.data(), back.data());
            ASSERT_EQ(back, plain) << "step " << i;
            Bytes next = plain;
            next.insert(next.end(), key.begin(), key.end());
            key.assign(next.begin(), next.begin() + static_cast<std::ptrdiff_t>(keyBytes));
            plain = cipher;
        }
        EXPECT_EQ(cipher, r.hex("Cipher"));
    }
}

TEST(Twofish, DefaultIVIsTheEncryptionOfAnAllFFBlock)
{
    const auto records = readVectors("default-iv");
    ASSERT_EQ(records.size(), 1u);
    for (const auto& r : records) {
        SCOPED_TRACE(where(r));
        const Bytes key = r.hex("Key");
        TDCP_twofish c(nullptr);
        c.Init(key.data(), bitsOf(key), nullptr);
        EXPECT_EQ(toBytes(c.IV()), r.hex("IV"));
        EXPECT_EQ(toBytes(c.CV()), r.hex("IV"));
    }
}

// The peers, keyed with the same bytes; each encrypts or decrypts one block.
struct CryptoppPeer {
    CryptoPP::Twofish::Encryption enc;
    CryptoPP::Twofish::Decryption dec;
    explicit CryptoppPeer(const Bytes& key)
        : enc(key.data(), key.size()), dec(key.data(), key.size())
    {
    }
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

// Every accepted key size: the key schedule's three lengths, the padding of
// short keys, the switch in the number of S-box key words at 136 and 200
// bits, and both block directions.
TEST(Twofish, MatchesCryptoppNettleAndLibgcryptForEveryKeySize)
{
    std::mt19937 rng(0x7F15u);
    for (int32_t bits = 8; bits <= 256; bits += 8) {
        for (int trial = 0; trial < 3; ++trial) {
            SCOPED_TRACE("key bits " + std::to_string(bits) + ", trial " + std::to_string(trial));
            const Bytes key = randomBytes(rng, static_cast<size_t>(bits / 8));
            TDCP_twofish c(nullptr);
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
TEST(Twofish, CBCMatchesCryptoppAndLibgcrypt)
{
    std::mt19937 rng(0xCBC2u);
    for (const int32_t bits : {128, 256}) {
        SCOPED_TRACE("key bits " + std::to_string(bits));
        const Bytes key = randomBytes(rng, static_cast<size_t>(bits / 8));
        const Bytes plain = randomBytes(rng, 8192 + 16 * 13);
        TDCP_twofish c(nullptr);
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

// Short keys are the same key with zero bytes appended up to the next of
// 128, 192 and 256 bits, and not beyond it.
TEST(Twofish, ShortKeysArePaddedToTheNextLengthOnly)
{
    struct Case {
        int32_t bits, paddedBits, longerBits;
    };
    const Case cases[] = {{8, 128, 192}, {136, 192, 256}, {200, 256, 0}};
    std::mt19937 rng(0x5A0Du);
    const Bytes plain = randomBytes(rng, 16);
    for (const auto& tc : cases) {
        SCOPED_TRACE("key bits " + std::to_string(tc.bits));
        Bytes key = randomBytes(rng, static_cast<size_t>(tc.bits / 8));
        key.resize(32, 0);
        auto encrypt = [&](int32_t bits) {
            TDCP_twofish c(nullptr);
            c.Init(key.data(), bits, nullptr);
            Bytes out(16);
            c.EncryptECB(plain.data(), out.data());
            return out;
        };
        const Bytes ours = encrypt(tc.bits);
        EXPECT_EQ(ours, encrypt(tc.paddedBits));
        if (tc.longerBits != 0) {
            EXPECT_NE(ours, encrypt(tc.longerBits));
        }
    }
}

// A second Init replaces all of the first key, even when the first was longer
// and used more S-box key words.
TEST(Twofish, SecondInitEqualsAFreshComponent)
{
    std::mt19937 rng(0x2417u);
    const Bytes longKey = randomBytes(rng, 32);
    const Bytes shortKey = randomBytes(rng, 16);
    const Bytes plain = randomBytes(rng, 64);

    TDCP_twofish reused(nullptr), fresh(nullptr);
    reused.Init(longKey.data(), 256, nullptr);
    reused.Init(shortKey.data(), 128, nullptr);
    fresh.Init(shortKey.data(), 128, nullptr);
    EXPECT_TRUE(std::ranges::equal(reused.KeyMaterial(), fresh.KeyMaterial()));
    EXPECT_EQ(toBytes(reused.IV()), toBytes(fresh.IV()));

    Bytes a(plain.size()), b(plain.size());
    reused.EncryptCBC(plain.data(), a.data(), static_cast<int32_t>(plain.size()));
    fresh.EncryptCBC(plain.data(), b.data(), static_cast<int32_t>(plain.size()));
    EXPECT_EQ(a, b);
}

// A component keyed while the program's static objects are constructed, in
// an order the language leaves open between files, must already find the
// tables that key set-up uses.
struct KeyedAtStartUp {
    Bytes iv;
    KeyedAtStartUp()
    {
        const uint8_t zeroKey[16] = {};
        TDCP_twofish c(nullptr);
        c.Init(zeroKey, 128, nullptr);
        iv = toBytes(c.IV());
    }
};
const KeyedAtStartUp keyedAtStartUp;

TEST(Twofish, ComponentKeyedDuringStaticInitialisationWorks)
{
    TDCP_twofish c(nullptr);
    const uint8_t zeroKey[16] = {};
    c.Init(zeroKey, 128, nullptr);
    EXPECT_EQ(keyedAtStartUp.iv, toBytes(c.IV()));
    EXPECT_EQ(keyedAtStartUp.iv, fromHex("72FE83874D481D0EDA30AFB9EB12CF45"));
}

} // namespace
