// Vorlet — tests of the SHA-1 component: published known answers,
// cross-checks against OpenSSL, the state rules and the wiping.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "crypto/error.h"
#include "crypto/sha1.h"
#include "testdata.h"

namespace {

using testdata::Bytes;
using testdata::randomBytes;
using testdata::toHex;

Bytes openSslSha1(const uint8_t* data, size_t n)
{
    Bytes out(20);
    unsigned int len = 0;
    EXPECT_EQ(EVP_Digest(data, n, out.data(), &len, EVP_sha1(), nullptr), 1);
    EXPECT_EQ(len, 20u);
    return out;
}

Bytes openSslSha1(const Bytes& data)
{
    return openSslSha1(data.data(), data.size());
}

Bytes ourSha1(const Bytes& data)
{
    TDCP_sha1 sha(nullptr);
    sha.Init();
    sha.Update(data.data(), static_cast<int32_t>(data.size()));
    Bytes out(20);
    sha.Final(out.data());
    return out;
}

struct Vector {
    std::string source;
    Bytes message;
    long repeat;
    std::string digest;
};

// Reads tests/data/sha1.vec: "[digest] source" lines and records
// "message repeat digest".
std::vector<Vector> loadVectors()
{
    std::vector<Vector> vectors;
    for (const auto& row : testdata::readRows("sha1.vec"))
        vectors.push_back({row.group, row.hex(0), std::stol(row.fields.at(1)), row.fields.at(2)});
    return vectors;
}

bool allZero(const TDCP_sha1::State& state)
{
    const auto* p = reinterpret_cast<const uint8_t*>(&state);
    for (size_t i = 0; i < sizeof(state); ++i)
        if (p[i] != 0)
            return false;
    return true;
}

} // namespace

// Each published message is hashed twice: as one Update of the whole message
// and as one Update per repetition (one million single bytes for "a").
TEST(Sha1, PublishedKnownAnswers)
{
    const auto vectors = loadVectors();
    ASSERT_EQ(vectors.size(), 5u) << "tests/data/sha1.vec not found or changed";
    for (const auto& v : vectors) {
        SCOPED_TRACE(v.source);
        Bytes whole;
        for (long r = 0; r < v.repeat; ++r)
            whole.insert(whole.end(), v.message.begin(), v.message.end());
        EXPECT_EQ(toHex(ourSha1(whole)), v.digest);

        TDCP_sha1 sha(nullptr);
        sha.Init();
        for (long r = 0; r < v.repeat; ++r)
            sha.Update(v.message.data(), static_cast<int32_t>(v.message.size()));
        Bytes digest(20);
        sha.Final(digest.data());
        EXPECT_EQ(toHex(digest), v.digest);
    }
}

// Every length up to three blocks and a half, so that the padding is tried
// with the 0x80 at every position: 55 bytes still fit the length into the
// last block, 56 to 63 need one more block, 64 starts a fresh one.
TEST(Sha1, EveryLengthAroundTheBlockBoundariesMatchesOpenSsl)
{
    std::mt19937 rng(1801);
    for (size_t n = 0; n <= 224; ++n) {
        const Bytes data = randomBytes(rng, n);
        EXPECT_EQ(toHex(ourSha1(data)), toHex(openSslSha1(data))) << "length " << n;
    }
    for (size_t n : {1000u, 4096u, 65536u + 7u, 1000003u}) {
        const Bytes data = randomBytes(rng, n);
        EXPECT_EQ(toHex(ourSha1(data)), toHex(openSslSha1(data))) << "length " << n;
    }
}

// Random messages fed in random pieces, empty and negative sizes among them,
// through Update and UpdateString alike.
TEST(Sha1, AnySplitIntoUpdatesGivesTheDigestOfTheWhole)
{
    std::mt19937 rng(3174);
    for (int trial = 0; trial < 300; ++trial) {
        const size_t n = rng() % 700;
        const Bytes data = randomBytes(rng, n);
        TDCP_sha1 sha(nullptr);
        sha.Init();
        size_t offset = 0;
        while (offset < n) {
            switch (rng() % 5) {
            case 0:
                sha.Update(data.data() + offset, 0);
                break;
            case 1:
                sha.Update(data.data() + offset, -static_cast<int32_t>(rng() % 100) - 1);
                break;
            case 2: {
                const size_t piece = std::min<size_t>(n - offset, rng() % 150);
                sha.UpdateString(std::string(data.begin() + offset, data.begin() + offset + piece));
                offset += piece;
                break;
            }
            default: {
                const size_t piece = std::min<size_t>(n - offset, rng() % 150);
                sha.Update(data.data() + offset, static_cast<int32_t>(piece));
                offset += piece;
                break;
            }
            }
        }
        Bytes digest(20);
        sha.Final(digest.data());
        ASSERT_EQ(toHex(digest), toHex(openSslSha1(data))) << "trial " << trial << ", length " << n;
    }
}

// A text is hashed as its bytes, with no terminator: an empty text adds
// nothing, and a zero byte or a byte above 0x7F is an ordinary byte.
TEST(Sha1, UpdateStringHashesTheBytesOfTheText)
{
    const std::string texts[] = {"", "abc", std::string("pass\0word\xFF\x80", 11)};
    for (const auto& text : texts) {
        TDCP_sha1 sha(nullptr);
        sha.Init();
        sha.UpdateString(text);
        sha.UpdateString("");
        Bytes digest(20);
        sha.Final(digest.data());
        EXPECT_EQ(toHex(digest),
                  toHex(openSslSha1(reinterpret_cast<const uint8_t*>(text.data()), text.size())))
            << "text of " << text.size() << " bytes";
    }
}

TEST(Sha1, FinalWritesExactlyTwentyBytes)
{
    TDCP_sha1 sha(nullptr);
    sha.Init();
    sha.UpdateString("abc");
    Bytes out(32, 0xA5);
    sha.Final(out.data());
    EXPECT_EQ(toHex(out.data(), 20), "A9993E364706816ABA3E25717850C26C9CD0D89D");
    EXPECT_EQ(Bytes(out.begin() + 20, out.end()), Bytes(12, 0xA5));
}

// Update, UpdateString and Final refuse a component that is not absorbing,
// whatever put it there, and neither absorb nor write anything.
TEST(Sha1, NotInitializedUntilInitAndAgainAfterFinalOrWipe)
{
    const std::function<void(TDCP_sha1&)> toWiped[] = {
        [](TDCP_sha1&) {},
        [](TDCP_sha1& s) { s.Init(); s.UpdateString("abc"); Bytes d(20); s.Final(d.data()); },
        [](TDCP_sha1& s) { s.Init(); s.UpdateString("abc"); s.Wipe(); },
    };
    const char* const how[] = {"new", "after Final", "after Wipe"};
    for (size_t i = 0; i < std::size(toWiped); ++i) {
        SCOPED_TRACE(how[i]);
        TDCP_sha1 sha(nullptr);
        toWiped[i](sha);
        EXPECT_FALSE(sha.Initialized());

        const uint8_t byte = 0x61;
        Bytes out(20, 0x5A);
        const std::function<void()> calls[] = {
            [&] { sha.Update(&byte, 1); },
            [&] { sha.Update(&byte, 0); },
            [&] { sha.UpdateString("abc"); },
            [&] { sha.UpdateString(""); },
            [&] { sha.Final(out.data()); },
        };
        for (const auto& call : calls) {
            try {
                call();
                ADD_FAILURE() << "no exception";
            } catch (const vorlet::Error& e) {
                EXPECT_STREQ(e.what(), "SHA1: Not initialized");
            }
        }
        EXPECT_EQ(out, Bytes(20, 0x5A));
        EXPECT_TRUE(allZero(sha.HashState()));

        // The refusals left nothing behind: a new digest is the right one.
        sha.Init();
        sha.UpdateString("abc");
        sha.Final(out.data());
        EXPECT_EQ(toHex(out), "A9993E364706816ABA3E25717850C26C9CD0D89D");
    }
}

// The block buffer is zero again after every compressed block, and Final
// leaves every field of the state zero.
TEST(Sha1, StateIsZeroedAfterEachBlockAndAfterFinal)
{
    std::mt19937 rng(56);
    Bytes data = randomBytes(rng, 100);
    data[64] = 0xC3; // a non-zero byte that goes to the buffer's head

    TDCP_sha1 sha(nullptr);
    EXPECT_TRUE(allZero(sha.HashState()));
    sha.Init();
    sha.Update(data.data(), 64);
    const TDCP_sha1::State& s = sha.HashState();
    EXPECT_EQ(s.index, 0);
    EXPECT_EQ(s.lenLo, 512u);
    EXPECT_EQ(Bytes(s.hashBuffer, s.hashBuffer + 64), Bytes(64, 0));

    sha.Update(data.data() + 64, 36);
    EXPECT_EQ(s.index, 36);
    EXPECT_EQ(s.lenLo, 800u);
    EXPECT_EQ(Bytes(s.hashBuffer, s.hashBuffer + 36), Bytes(data.begin() + 64, data.end()));
    EXPECT_EQ(Bytes(s.hashBuffer + 36, s.hashBuffer + 64), Bytes(28, 0));
    EXPECT_FALSE(allZero(s));

    Bytes digest(20);
    sha.Final(digest.data());
    EXPECT_EQ(toHex(digest), toHex(openSslSha1(data)));
    EXPECT_TRUE(allZero(s));
    EXPECT_FALSE(sha.Initialized());
}

TEST(Sha1, InitInTheMiddleForgetsWhatWasAbsorbed)
{
    std::mt19937 rng(7);
    const Bytes noise = randomBytes(rng, 150);
    TDCP_sha1 sha(nullptr);
    sha.Init();
    sha.Update(noise.data(), static_cast<int32_t>(noise.size()));
    sha.Init();
    sha.UpdateString("abc");
    Bytes digest(20);
    sha.Final(digest.data());
    EXPECT_EQ(toHex(digest), "A9993E364706816ABA3E25717850C26C9CD0D89D");
}

// The class's values cannot be changed by assigning the properties.
TEST(Sha1, ClassValuesIgnoreAssignment)
{
    TDCP_sha1 sha(nullptr);
    sha.SetHashSize(128);
    sha.SetAlgorithm("MD5");
    EXPECT_EQ(sha.HashSize(), 160);
    EXPECT_EQ(sha.Algorithm(), "SHA1");
    EXPECT_EQ(sha.AlgorithmId(), 2);
}
