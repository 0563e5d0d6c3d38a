// Vorlet — tests of the MD5 file digest component: RFC 1321's test suite
// through files, files around the block and read boundaries against OpenSSL,
// files that cannot be digested, and the MD5 routines themselves.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "crypto/error.h"
#include "integrity/md5validator.h"
#include "testdata.h"

namespace {

namespace fs = std::filesystem;
using testdata::Bytes;
using testdata::fromHex;
using testdata::randomBytes;
using testdata::toHex;

std::string openSslMd5(const Bytes& data)
{
    uint8_t out[16];
    unsigned int len = 0;
    EXPECT_EQ(EVP_Digest(data.data(), data.size(), out, &len, EVP_md5(), nullptr), 1);
    return toHex(out, len);
}

std::string storedDigest(const TMD5Validator& m5v)
{
    uint8_t digest[16];
    m5v.GetDigest(digest);
    return toHex(digest, 16);
}

const std::string EMPTY_MD5 = "D41D8CD98F00B204E9800998ECF8427E";
const std::string ABC_MD5 = "900150983CD24FB0D6963F7D28E17F72";

// A folder of its own for each test, removed afterwards.
class Md5File : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_dir = fs::temp_directory_path() /
                ("vorlet-md5-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }

    void TearDown() override
    {
        std::error_code ec;
        fs::permissions(m_dir / "unreadable", fs::perms::owner_all, ec);
        fs::remove_all(m_dir, ec);
    }

    std::string write(const std::string& name, const Bytes& data)
    {
        const fs::path path = m_dir / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        return path.string();
    }

    fs::path m_dir;
};

} // namespace

TEST_F(Md5File, PublishedTestSuiteThroughFiles)
{
    // "[digest] source" lines and records "message digest".
    int records = 0;
    TMD5Validator m5v(nullptr);
    for (const auto& row : testdata::readRows("md5.vec")) {
        const std::string& message = row.fields.at(0);
        SCOPED_TRACE(row.group + ": " + message);
        m5v.DigestFile(write("vector", fromHex(message)));
        EXPECT_EQ(storedDigest(m5v), row.fields.at(1));
        ++records;
    }
    EXPECT_EQ(records, 7) << "tests/data/md5.vec not found or changed";
}

// Sizes around the 56-byte padding boundary, the 64-byte block and the
// 2048-byte read (a multiple of 2048 ends with a read of 0 bytes), and a few
// larger random sizes. One component serves all, so each digest must also
// be free of the ones before it.
TEST_F(Md5File, SizesAroundBlockAndReadBoundariesMatchOpenSsl)
{
    std::mt19937 rng(1321);
    std::vector<size_t> sizes = {0,    1,    3,    55,   56,   57,   63,   64,   65,  119,
                                 120,  128,  2047, 2048, 2049, 2111, 2112, 4095, 4096, 4097,
                                 6144, 8192, 131072 - 1, 131072, 131072 + 1};
    for (int i = 0; i < 4; ++i)
        sizes.push_back(10000 + rng() % (3 << 20));

    TMD5Validator m5v(nullptr);
    for (size_t n : sizes) {
        const Bytes data = randomBytes(rng, n);
        m5v.DigestFile(write("sized", data));
        EXPECT_EQ(storedDigest(m5v), openSslMd5(data)) << "size " << n;
    }
}

TEST(Md5Validator, DigestIsSixteenZeroBytesBeforeAnyDigestFile)
{
    TMD5Validator m5v(nullptr);
    uint8_t digest[16];
    std::fill(std::begin(digest), std::end(digest), 0xA5);
    m5v.GetDigest(digest);
    EXPECT_EQ(toHex(digest, 16), std::string(32, '0'));
}

// A path that cannot be digested fails with the exact message and keeps the
// digest that was there: a previous file's, or zeros on a new component.
TEST_F(Md5File, PathsThatCannotBeDigestedKeepThePreviousDigest)
{
    const std::string abc = write("abc", {'a', 'b', 'c'});
    const fs::path fifo = m_dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string unreadable = write("unreadable", {'x'});
    fs::permissions(unreadable, fs::perms::none);

    struct Case {
        const char* what;
        std::string path;
    };
    const std::vector<Case> cases = {
        {"missing file", (m_dir / "missing").string()},
        {"missing folder", (m_dir / "nowhere" / "abc").string()},
        {"empty name", ""},
        {"folder", m_dir.string()},
        {"pipe without a writer", fifo.string()},
        {"device", "/dev/null"},
        {"name with a zero byte", abc + std::string(1, '\0') + "more"},
        {"unreadable file", unreadable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.path == unreadable && ::geteuid() == 0)
            continue; // permission bits do not stop the superuser
        for (bool digestFirst : {true, false}) {
            TMD5Validator m5v(nullptr);
            if (digestFirst)
                m5v.DigestFile(abc);
            try {
                m5v.DigestFile(c.path);
                ADD_FAILURE() << "no exception";
            } catch (const vorlet::Error& e) {
                // what() is a C string: a name with a zero byte shows up to it.
                EXPECT_STREQ(e.what(), ("Cannot open file " + c.path).c_str());
            }
            EXPECT_EQ(storedDigest(m5v), digestFirst ? ABC_MD5 : std::string(32, '0'));
        }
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

// A read that fails after a successful open ends the digest like the end of
// the file, without an error. Reading this process's memory file at offset
// 0 fails: nothing is mapped there.
TEST(Md5Validator, FailingReadEndsTheDigest)
{
    struct stat info {};
    if (::stat("/proc/self/mem", &info) != 0 || !S_ISREG(info.st_mode))
        GTEST_SKIP() << "no /proc/self/mem to fail a read";
    TMD5Validator m5v(nullptr);
    m5v.DigestFile("/proc/self/mem");
    EXPECT_EQ(storedDigest(m5v), EMPTY_MD5);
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
