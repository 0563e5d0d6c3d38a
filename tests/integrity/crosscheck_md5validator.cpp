// Vorlet — the MD5 file digest component against OpenSSL: files around the
// block and read boundaries, the same file again, and any split of a message
// over the MD5 routines.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "integrity/md5validator.h"
#include "md5_support.h"
#include "testdata.h"

namespace {

using md5test::storedDigest;
using testdata::Bytes;
using testdata::randomBytes;
using testdata::toHex;

std::string openSslMd5(const Bytes& data)
{
    uint8_t out[16];
    unsigned int len = 0;
    EXPECT_EQ(EVP_Digest(data.data(), data.size(), out, &len, EVP_md5(), nullptr), 1);
    return toHex(out, len);
}

} // namespace

// Sizes around the 56-byte padding boundary, the 64-byte block and the
// 2048-byte read (a multiple of 2048 ends with a read of 0 bytes), and a few
// larger random sizes. One component serves all, so each digest must also
// be free of the ones before it.
TEST_F(Md5File, SizesAroundBlockAndReadBoundariesMatchOpenSsl)
{
    std::mt19937 rng(1321);
    std::vector<size_t> sizes = {0,    1,    3,    55,   56,         57,     63,        64,   65,
                                 119,  120,  128,  2047, 2048,       2049,   2111,      2112, 4095,
                                 4096, 4097, 6144, 8192, 131072 - 1, 131072, 131072 + 1};
    for (int i = 0; i < 4; ++i)
        sizes.push_back(10000 + rng() % (3 << 20));

    TMD5Validator m5v(nullptr);
    for (size_t n : sizes) {
        const Bytes data = randomBytes(rng, n);
        m5v.DigestFile(write("sized", data));
        EXPECT_EQ(storedDigest(m5v), openSslMd5(data)) << "size " << n;
    }
}

TEST_F(Md5File, SameFileGivesTheSameDigestEveryTime)
{
    std::mt19937 rng(2);
    const Bytes data = randomBytes(rng, 5000);
    const std::string first = write("first", data);
    const std::string other = write("other", randomBytes(rng, 3000));

    TMD5Validator m5v(nullptr);
    m5v.DigestFile(first);
    const std::string once = storedDigest(m5v);
    m5v.DigestFile(first);
    EXPECT_EQ(storedDigest(m5v), once);
    m5v.DigestFile(other);
    EXPECT_NE(storedDigest(m5v), once);
    m5v.DigestFile(first);
    EXPECT_EQ(storedDigest(m5v), once);
    EXPECT_EQ(once, openSslMd5(data));
}

// The routines under DigestFile: any split of a message over MD5Update
// gives the digest of the whole, and MD5Final clears all 88 bytes of the
// context.
TEST(Md5Routines, AnySplitGivesTheDigestOfTheWholeAndFinalClearsTheContext)
{
    std::mt19937 rng(1992);
    for (int trial = 0; trial < 200; ++trial) {
        const Bytes data = randomBytes(rng, rng() % 1000);
        MD5_CTX context;
        std::memset(&context, 0x5C, sizeof(context));
        MD5Init(&context);
        size_t offset = 0;
        while (offset < data.size()) {
            const size_t piece = std::min<size_t>(data.size() - offset, rng() % 140);
            MD5Update(&context, data.data() + offset, static_cast<uint32_t>(piece));
            offset += piece;
        }
        uint8_t digest[16];
        MD5Final(digest, &context);
        ASSERT_EQ(toHex(digest, 16), openSslMd5(data)) << "trial " << trial;

        const auto* bytes = reinterpret_cast<const uint8_t*>(&context);
        ASSERT_TRUE(std::all_of(bytes, bytes + sizeof(context), [](uint8_t b) { return b == 0; }));
    }
}
