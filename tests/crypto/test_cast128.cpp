// Vorlet — tests of the CAST-128 component: the RFC 2144 known answers,
// cross-checks against OpenSSL and Crypto++, and the behaviour particular to
// this cipher (round count, key padding, wiping, re-keying).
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

namespace {

using testdata::Bytes;
using testdata::fromHex;
using testdata::Record;
using testdata::toBytes;

std::string where(const Record& r)
{
    return r.group + " (cast128.vec line " + std::to_string(r.line) + ")";
}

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

// Key schedule and block transform against OpenSSL (keys of 1 to 16 bytes)
// and Crypto++ (5 to 16 bytes; shorter keys through their zero-padded
// 5-byte form), for every key size, random keys and random blocks.
TEST(Cast128, CrossCheckEcb)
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

// CBC over whole blocks, in place, against the peers' CBC started from our
// IV. The lengths cover one block, odd counts and long runs, so the
// multi-block decryption path and its leftover blocks are both exercised.
TEST(Cast128, CrossCheckCbc)
{
    std::mt19937 rng(128128);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int blocks : {1, 2, 3, 5, 7, 8, 9, 16, 17, 31, 1024 + 3}) {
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
            ours.Init(key.data(), n * 8, nullptr);
            const Bytes iv = toBytes(ours.IV());

            Bytes data = plain;
            ours.EncryptCBC(data.data(), data.data(), size);
            Bytes viaOssl(plain.size());
            CAST_KEY ossl;
            CAST_set_key(&ossl, n, key.data());
            Bytes ivCopy = iv;
            CAST_cbc_encrypt(plain.data(), viaOssl.data(), size, &ossl, ivCopy.data(),
                             CAST_ENCRYPT);
            ASSERT_EQ(data, viaOssl);
            // The chaining vector ends as the last ciphertext block.
            EXPECT_EQ(toBytes(ours.CV()), Bytes(data.end() - 8, data.end()));

            Bytes viaCpp(plain.size());
            CryptoPP::CBC_Mode<CryptoPP::CAST128>::Decryption cppDec(key.data(), key.size(),
                                                                     iv.data());
            cppDec.ProcessData(viaCpp.data(), data.data(), data.size());
            ours.Reset();
            ours.DecryptCBC(data.data(), data.data(), size);
            ASSERT_EQ(data, plain);
            ASSERT_EQ(viaCpp, plain);
            EXPECT_EQ(toBytes(ours.CV()), Bytes(viaOssl.end() - 8, viaOssl.end()));
        }
    }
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
