// Vorlet tests — an independent implementation of the secure text file
// format: the chaining, the partial-block rule, the default IVs, the key
// buffer and the check block are written out here, apart from the project's
// code, over single-block transforms and SHA-1 from Crypto++. Where the
// peer libraries are not built (the Windows build defines
// VORLET_REFERENCE_WITHOUT_PEERS), the single-block transforms and SHA-1
// are the project's components, whose known answers crypto_tests checks;
// everything else stays independent of stx/.
// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#ifdef VORLET_REFERENCE_WITHOUT_PEERS
#include "crypto/blowfish.h"
#include "crypto/cast128.h"
#include "crypto/cast256.h"
#include "crypto/sha1.h"
#include "crypto/twofish.h"
#else
#include <cryptopp/blowfish.h>
#include <cryptopp/cast.h>
#include <cryptopp/sha.h>
#include <cryptopp/twofish.h>
#endif

namespace reference {

#ifdef VORLET_REFERENCE_WITHOUT_PEERS
// A component's single-block operations in the shape of Crypto++'s block
// transforms: keyed once, then one block at a time.
template <class Component, size_t BlockSize>
struct ComponentTransform {
    static constexpr size_t BLOCKSIZE = BlockSize;
    class Encryption {
    public:
        Encryption(const uint8_t* key, size_t length) { m_c.Init(key, static_cast<int32_t>(length * 8), nullptr); }
        void ProcessBlock(uint8_t* block) { m_c.EncryptECB(block, block); }
        void ProcessBlock(const uint8_t* in, uint8_t* out) { m_c.EncryptECB(in, out); }

    private:
        Component m_c{nullptr};
    };
    class Decryption {
    public:
        Decryption(const uint8_t* key, size_t length) { m_c.Init(key, static_cast<int32_t>(length * 8), nullptr); }
        void ProcessBlock(uint8_t* block) { m_c.DecryptECB(block, block); }

    private:
        Component m_c{nullptr};
    };
};
using Blowfish = ComponentTransform<TDCP_blowfish, 8>;
using Twofish = ComponentTransform<TDCP_twofish, 16>;
using Cast128 = ComponentTransform<TDCP_cast128, 8>;
using Cast256 = ComponentTransform<TDCP_cast256, 16>;

inline void sha1(uint8_t* digest, const std::string& bytes)
{
    TDCP_sha1 sha(nullptr);
    sha.Init();
    sha.UpdateString(bytes);
    sha.Final(digest);
}
#else
using Blowfish = CryptoPP::Blowfish;
using Twofish = CryptoPP::Twofish;
using Cast128 = CryptoPP::CAST128;
using Cast256 = CryptoPP::CAST256;

inline void sha1(uint8_t* digest, const std::string& bytes)
{
    CryptoPP::SHA1().CalculateDigest(digest, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}
#endif

using Bytes = std::vector<uint8_t>;

// One CBC layer: whole blocks chain as usual; a final partial block is
// XORed with the encryption of the chaining value, which it leaves as it is.
// The IV is the encryption of an all-0xFF block under the key.
template <class Cipher>
class Layer {
public:
    static constexpr size_t B = Cipher::BLOCKSIZE;

    Layer(const uint8_t* key, size_t keyLength) : m_enc(key, keyLength), m_dec(key, keyLength)
    {
        m_iv.assign(B, 0xFF);
        m_enc.ProcessBlock(m_iv.data());
        m_cv = m_iv;
    }

    void reset() { m_cv = m_iv; }

    void encrypt(uint8_t* p, size_t n)
    {
        size_t k = 0;
        for (; k + B <= n; k += B) {
            for (size_t i = 0; i < B; ++i)
                p[k + i] ^= m_cv[i];
            m_enc.ProcessBlock(p + k);
            std::memcpy(m_cv.data(), p + k, B);
        }
        tail(p + k, n - k);
    }

    void decrypt(uint8_t* p, size_t n)
    {
        size_t k = 0;
        uint8_t saved[B];
        for (; k + B <= n; k += B) {
            std::memcpy(saved, p + k, B);
            m_dec.ProcessBlock(p + k);
            for (size_t i = 0; i < B; ++i)
                p[k + i] ^= m_cv[i];
            std::memcpy(m_cv.data(), saved, B);
        }
        tail(p + k, n - k);
    }

private:
    void tail(uint8_t* p, size_t r)
    {
        if (r == 0)
            return;
        uint8_t pad[B];
        m_enc.ProcessBlock(m_cv.data(), pad);
        for (size_t i = 0; i < r; ++i)
            p[i] ^= pad[i];
    }

    typename Cipher::Encryption m_enc;
    typename Cipher::Decryption m_dec;
    Bytes m_iv;
    Bytes m_cv;
};

// The four layers keyed from a password, with the check block.
struct Keyed {
    explicit Keyed(const std::string& password) : Keyed(keyBuffer(password)) { }

    Bytes check;
    Layer<Blowfish> bf;
    Layer<Twofish> tf;
    Layer<Cast128> c1;
    Layer<Cast256> c2;

private:
    // SHA-1 of the password's bytes, then twelve 0xFF bytes.
    static Bytes keyBuffer(const std::string& password)
    {
        Bytes key(32, 0xFF);
        sha1(key.data(), password);
        return key;
    }

    explicit Keyed(Bytes key) : bf(key.data(), 32), tf(key.data(), 32), c1(key.data(), 16), c2(key.data(), 32)
    {
        check = key;
        bf.encrypt(check.data(), check.size());
        bf.reset();
    }
};

/** The secure text file of text under password: check block, then the cascade in one pass per layer. */
inline Bytes encryptFile(const std::string& password, const Bytes& text)
{
    Keyed k(password);
    Bytes body = text;
    k.bf.encrypt(body.data(), body.size());
    k.tf.encrypt(body.data(), body.size());
    k.c1.encrypt(body.data(), body.size());
    k.c2.encrypt(body.data(), body.size());
    Bytes file = k.check;
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

/** The text of a secure text file, or nothing when the password does not match (or the file is too short). */
inline std::optional<Bytes> decryptFile(const std::string& password, const Bytes& file)
{
    if (file.size() < 32)
        return std::nullopt;
    Keyed k(password);
    if (!std::equal(k.check.begin(), k.check.end(), file.begin()))
        return std::nullopt;
    Bytes body(file.begin() + 32, file.end());
    k.c2.decrypt(body.data(), body.size());
    k.c1.decrypt(body.data(), body.size());
    k.tf.decrypt(body.data(), body.size());
    k.bf.decrypt(body.data(), body.size());
    return body;
}

} // namespace reference
