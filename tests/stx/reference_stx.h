// Vorlet tests — an independent implementation of the secure text file
// format, assembled from Crypto++'s SHA-1 and its Blowfish, Twofish,
// CAST-128 and CAST-256 block transforms (single blocks only). The chaining,
// the partial-block rule, the default IVs, the key buffer and the check
// block are written out here, apart from the project's code.
// SPDX-License-Identifier: MIT
#pragma once

#include <cryptopp/blowfish.h>
#include <cryptopp/cast.h>
#include <cryptopp/sha.h>
#include <cryptopp/twofish.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace reference {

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
    explicit Keyed(const std::string& password) : Keyed(keyBuffer(password)) {}

    Bytes check;
    Layer<CryptoPP::Blowfish> bf;
    Layer<CryptoPP::Twofish> tf;
    Layer<CryptoPP::CAST128> c1;
    Layer<CryptoPP::CAST256> c2;

private:
    // SHA-1 of the password's bytes, then twelve 0xFF bytes.
    static Bytes keyBuffer(const std::string& password)
    {
        Bytes key(32, 0xFF);
        CryptoPP::SHA1().CalculateDigest(key.data(), reinterpret_cast<const uint8_t*>(password.data()),
                                         password.size());
        return key;
    }

    explicit Keyed(Bytes key)
        : bf(key.data(), 32), tf(key.data(), 32), c1(key.data(), 16), c2(key.data(), 32)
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
