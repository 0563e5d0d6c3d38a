// Vorlet — fuzz target of the CBC mode of the four cipher components
// (libFuzzer), above all its rule for a final partial block: the tail is
// XORed with the encryption of the chaining value in both directions and
// does not advance it. The components are keyed once for the whole run. The
// first byte chooses the component and where the input is split; the rest
// is the data, encrypted and decrypted in place and from another buffer, in
// one call and in two (the first of whole blocks), against the rule written
// out with single-block encryption.
// SPDX-License-Identifier: MIT
#include <cstdint>
#include <cstring>
#include <vector>

#include "crypto/blowfish.h"
#include "crypto/cast128.h"
#include "crypto/cast256.h"
#include "crypto/twofish.h"

namespace {

void require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

using Bytes = std::vector<uint8_t>;

template <class Cipher>
Cipher& keyedOnce(int keyBits)
{
    static Cipher* cipher = [keyBits] {
        auto* c = new Cipher(nullptr); // never destroyed: libFuzzer exits without unwinding
        uint8_t key[32];
        for (int i = 0; i < 32; ++i)
            key[i] = static_cast<uint8_t>(0xA5 ^ (i * 37));
        c->Init(key, keyBits, nullptr);
        return c;
    }();
    return *cipher;
}

template <class Cipher>
void check(Cipher& c, const Bytes& in, uint8_t split)
{
    constexpr size_t B = Cipher::kBlockBytes;
    const auto n = static_cast<int32_t>(in.size());

    Bytes once(in.size());
    c.Reset();
    c.EncryptCBC(in.data(), once.data(), n);

    // The rule written out: whole blocks chained, then the tail XORed with
    // the encryption of the last ciphertext block (or of the IV).
    Bytes expected(in.size());
    uint8_t cv[B];
    std::memcpy(cv, c.IV().data(), B);
    size_t offset = 0;
    for (; offset + B <= in.size(); offset += B) {
        uint8_t block[B];
        for (size_t i = 0; i < B; ++i)
            block[i] = in[offset + i] ^ cv[i];
        c.EncryptECB(block, cv);
        std::memcpy(expected.data() + offset, cv, B);
    }
    if (offset < in.size()) {
        uint8_t pad[B];
        c.EncryptECB(cv, pad);
        for (size_t i = offset; i < in.size(); ++i)
            expected[i] = in[i] ^ pad[i - offset];
    }
    require(once == expected);
    require(std::memcmp(c.CV().data(), cv, B) == 0); // a tail leaves the chaining value

    // Two calls, the first of whole blocks, give the same bytes; so does
    // encryption in place.
    const size_t first = (split * B) <= in.size() ? split * B : in.size() / B * B;
    Bytes twice = in;
    c.Reset();
    c.EncryptCBC(twice.data(), twice.data(), static_cast<int32_t>(first));
    c.EncryptCBC(twice.data() + first, twice.data() + first, static_cast<int32_t>(in.size() - first));
    require(twice == once);

    // Decryption, from another buffer and in place, in one call and in two.
    Bytes plain(in.size());
    c.Reset();
    c.DecryptCBC(once.data(), plain.data(), n);
    require(plain == in);
    c.Reset();
    c.DecryptCBC(twice.data(), twice.data(), static_cast<int32_t>(first));
    c.DecryptCBC(twice.data() + first, twice.data() + first, static_cast<int32_t>(in.size() - first));
    require(twice == in);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const Bytes in(data + 1, data + size);
    const uint8_t split = data[0] >> 2;
    switch (data[0] & 3) {
    case 0:
        check(keyedOnce<TDCP_blowfish>(256), in, split);
        break;
    case 1:
        check(keyedOnce<TDCP_twofish>(256), in, split);
        break;
    case 2:
        check(keyedOnce<TDCP_cast128>(128), in, split);
        break;
    default:
        check(keyedOnce<TDCP_cast256>(256), in, split);
        break;
    }
    return 0;
}
