// Vorlet — a program built from outside the project against the core's
// public interface alone, with the bare compiler line: a few known answers
// (SHA-1 of "abc", a Blowfish block, the MD5 digest of a file) and the
// exact message of a failure. Exit status 0 when all hold.
// SPDX-License-Identifier: MIT
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>

#include "crypto/blowfish.h"
#include "crypto/sha1.h"
#include "integrity/md5validator.h"

namespace {

int failures = 0;

std::string hex(const uint8_t* p, size_t n)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        s += digits[p[i] >> 4];
        s += digits[p[i] & 15];
    }
    return s;
}

void expect(const char* what, const std::string& got, const std::string& expected)
{
    if (got != expected) {
        std::printf("FAIL %s: %s, expected %s\n", what, got.c_str(), expected.c_str());
        ++failures;
    } else {
        std::printf("ok   %s\n", what);
    }
}

} // namespace

// argv[1]: a file holding the three bytes "abc".
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::printf("usage: bare_main ABC-FILE\n");
        return 2;
    }

    TDCP_sha1 sha(nullptr);
    sha.Init();
    sha.UpdateString("abc");
    uint8_t digest[20];
    sha.Final(digest);
    expect("SHA-1 of \"abc\"", hex(digest, 20), "A9993E364706816ABA3E25717850C26C9CD0D89D");

    TDCP_blowfish bf(nullptr);
    const uint8_t key[8] = {};
    const uint8_t plain[8] = {};
    uint8_t cipher[8];
    bf.Init(key, 64, nullptr);
    bf.EncryptECB(plain, cipher);
    expect("Blowfish, zero key and block", hex(cipher, 8), "4EF997456198DD78");
    try {
        bf.Init(key, 9, nullptr);
        expect("Blowfish, 9-bit key", "no error", "an error");
    } catch (const std::exception& e) {
        expect("Blowfish, 9-bit key", e.what(), "Blowfish: Invalid key size - 9");
    }

    TMD5Validator m5v(nullptr);
    m5v.DigestFile(argv[1]);
    uint8_t md5[16];
    m5v.GetDigest(md5);
    expect("MD5 of the file \"abc\"", hex(md5, 16), "900150983CD24FB0D6963F7D28E17F72");
    const std::string missing = std::string(argv[1]) + ".missing";
    try {
        m5v.DigestFile(missing);
        expect("MD5 of a missing file", "no error", "an error");
    } catch (const std::exception& e) {
        expect("MD5 of a missing file", e.what(), "Cannot open file " + missing);
    }
    return failures == 0 ? 0 : 1;
}
