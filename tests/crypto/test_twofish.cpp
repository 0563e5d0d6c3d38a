// Vorlet — tests of the Twofish component: the iterated known-answer chain
// and the key rules. Its published known answers are in
// test_knownanswers.cpp, the cross-checks against Crypto++, nettle and
// libgcrypt in crosscheck_twofish.cpp.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "crypto/twofish.h"
#include "testdata.h"

namespace {

using testdata::Bytes;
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
