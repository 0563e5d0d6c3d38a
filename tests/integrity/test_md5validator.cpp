// Vorlet — tests of the MD5 file digest component: RFC 1321's test suite
// through files, files digested as their bytes are (around the read-ahead
// boundaries, under a name no ANSI code page holds, the running program's
// own file), files that cannot be digested, and the MD5 routines. The
// cross-checks against OpenSSL are in crosscheck_md5validator.cpp.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "crypto/error.h"
#include "integrity/md5validator.h"
#include "md5_support.h"
#include "testdata.h"

namespace {

using md5test::ABC_MD5;
using md5test::EMPTY_MD5;
using md5test::storedDigest;
using testdata::Bytes;
using testdata::fromHex;
using testdata::randomBytes;
using testdata::toHex;

// The digest of bytes in memory, through the MD5 routines alone.
std::string digestOfBytes(const Bytes& data)
{
    MD5_CTX context;
    MD5Init(&context);
    MD5Update(&context, data.data(), static_cast<uint32_t>(data.size()));
    uint8_t digest[16];
    MD5Final(digest, &context);
    return toHex(digest, 16);
}

// The path of the running test program, as UTF-8.
std::string ownProgramPath()
{
#ifdef _WIN32
    std::wstring path(32768, L'\0');
    const DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    path.resize(n);
    return testdata::toUtf8(std::filesystem::path(path));
#else
    return std::filesystem::read_symlink("/proc/self/exe").string();
#endif
}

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

// A file's digest is the digest of its bytes, whatever the size: around the
// 2048-byte pieces and the 128 KiB read-ahead, and under a name with
// characters outside any ANSI code page (UTF-16 on Windows, never the
// ANSI code page).
TEST_F(Md5File, FileDigestIsTheDigestOfItsBytes)
{
    std::mt19937 rng(1321);
    TMD5Validator m5v(nullptr);
    for (size_t n : {size_t(0), size_t(2047), size_t(2048), size_t(2049), size_t(131071), size_t(131072),
                     size_t(131073), size_t(3 * 131072 + 2048)}) {
        const Bytes data = randomBytes(rng, n);
        m5v.DigestFile(write("Gr\xC3\xBC\xC3\x9F"
                             "e \xE6\x9D\xB1\xE4\xBA\xAC.bin",
                             data));
        EXPECT_EQ(storedDigest(m5v), digestOfBytes(data)) << "size " << n;
    }
}

// The About box digests the running program's own file, which the system
// holds open (and, on Windows, mapped) while it runs.
TEST(Md5Validator, TheRunningProgramsOwnFileDigests)
{
    const std::string self = ownProgramPath();
    ASSERT_FALSE(self.empty());
    TMD5Validator m5v(nullptr);
    ASSERT_NO_THROW(m5v.DigestFile(self));
    EXPECT_EQ(storedDigest(m5v), digestOfBytes(testdata::readFile(self)));
    EXPECT_NE(storedDigest(m5v), EMPTY_MD5);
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
    struct Case {
        const char* what;
        std::string path;
    };
    std::vector<Case> cases = {
        {"missing file", path("missing")},
        {"missing folder", path("nowhere/abc")},
        {"empty name", ""},
        {"folder", m_dir->path()},
        {"name with a zero byte", abc + std::string(1, '\0') + "more"},
    };
#ifdef _WIN32
    // Another program writes the file: it may not be read meanwhile.
    const std::string busy = write("busy", {'x'});
    const std::wstring wideBusy = testdata::fromUtf8(busy).wstring();
    const HANDLE writer = ::CreateFileW(wideBusy.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    cases.push_back({"file open for writing elsewhere", busy});
    cases.push_back({"device", "NUL"});
    cases.push_back({"console", "CON"});
    cases.push_back({"name that is no UTF-8", path("bad\xFF")});
#else
    const std::string fifo = path("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string unreadable = write("unreadable", {'x'});
    ::chmod(unreadable.c_str(), 0);
    cases.push_back({"pipe without a writer", fifo});
    cases.push_back({"device", "/dev/null"});
    if (::geteuid() != 0) // permission bits do not stop the superuser
        cases.push_back({"unreadable file", unreadable});
#endif
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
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
#ifdef _WIN32
    ::CloseHandle(writer);
#endif
}

// A read that fails after a successful open ends the digest like the end of
// the file, without an error. Reading this process's memory file at offset
// 0 fails: nothing is mapped there.
TEST(Md5Validator, FailingReadEndsTheDigest)
{
#ifdef _WIN32
    GTEST_SKIP() << "no file whose reads fail after it opens";
#else
    struct stat info { };
    if (::stat("/proc/self/mem", &info) != 0 || !S_ISREG(info.st_mode))
        GTEST_SKIP() << "no /proc/self/mem to fail a read";
    TMD5Validator m5v(nullptr);
    m5v.DigestFile("/proc/self/mem");
    EXPECT_EQ(storedDigest(m5v), EMPTY_MD5);
#endif
}
