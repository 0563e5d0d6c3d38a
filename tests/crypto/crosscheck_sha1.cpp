// Vorlet — the SHA-1 component against OpenSSL: every length around the
// block boundaries, any split into updates, and texts as bytes.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "crypto/sha1.h"
#include "sha1_digest.h"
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

} // namespace

// Every length up to three blocks and a half, so that the padding is tried
// with the 0x80 at every position: 55 bytes still fit the length into the
// last block, 56 to 63 need one more block, 64 starts a fresh one.
TEST(Sha1, EveryLengthAroundTheBlockBoundariesMatchesOpenSsl)
{
    std::mt19937 rng(1801);
    for (size_t n = 0; n <= 224; ++n) {
        const Bytes data = randomBytes(rng, n);
        EXPECT_EQ(toHex(sha1Digest(data)), toHex(openSslSha1(data))) << "length " << n;
    }
    for (size_t n : {1000u, 4096u, 65536u + 7u, 1000003u}) {
        const Bytes data = randomBytes(rng, n);
        EXPECT_EQ(toHex(sha1Digest(data)), toHex(openSslSha1(data))) << "length " << n;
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
        EXPECT_EQ(toHex(digest), toHex(openSslSha1(reinterpret_cast<const uint8_t*>(text.data()), text.size())))
            << "text of " << text.size() << " bytes";
    }
}
