// Vorlet — tests of the SHA-1 component: published known answers, the state
// rules and the wiping. The cross-checks against OpenSSL are in
// crosscheck_sha1.cpp.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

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
#include "sha1_digest.h"
#include "testdata.h"

namespace {

using testdata::Bytes;
using testdata::randomBytes;
using testdata::toHex;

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
        EXPECT_EQ(toHex(sha1Digest(whole)), v.digest);

        TDCP_sha1 sha(nullptr);
        sha.Init();
        for (long r = 0; r < v.repeat; ++r)
            sha.Update(v.message.data(), static_cast<int32_t>(v.message.size()));
        Bytes digest(20);
        sha.Final(digest.data());
        EXPECT_EQ(toHex(digest), v.digest);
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
        [](TDCP_sha1& s) {
            s.Init();
            s.UpdateString("abc");
            Bytes d(20);
            s.Final(d.data());
        },
        [](TDCP_sha1& s) {
            s.Init();
            s.UpdateString("abc");
            s.Wipe();
        },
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
            [&] { sha.Update(&byte, 1); }, [&] { sha.Update(&byte, 0); },  [&] { sha.UpdateString("abc"); },
            [&] { sha.UpdateString(""); }, [&] { sha.Final(out.data()); },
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
    EXPECT_EQ(toHex(digest), toHex(sha1Digest(data))) << "the digest of the same bytes in one Update";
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
