// Vorlet — the chaining modes of the block cipher components, written once
// over the block transform. Included only by a cipher's own source file,
// which instantiates the template for its class:
//     template class vorlet::BlockCipher<TDCP_blowfish, 8>;
// SPDX-License-Identifier: MIT
#pragma once

#include <concepts>
#include <cstring>

#include "crypto/blockcipher.h"

namespace vorlet {

namespace detail {

// dst := a xor b over one block; any of the three may be the same memory.
template <int B>
inline void xorBlock(uint8_t* dst, const uint8_t* a, const uint8_t* b)
{
    for (int i = 0; i < B; i += 8)
        storeLE64(dst + i, loadLE64(a + i) ^ loadLE64(b + i));
}

} // namespace detail

template <class Derived, int B>
void BlockCipher<Derived, B>::Init(const void* key, int32_t sizeInBits, const void* ivOrNull)
{
    if (m_initialized)
        Wipe();
    if (sizeInBits > m_maxKeySize || sizeInBits <= 0 || sizeInBits % 8 != 0)
        RaiseInvalidKeySize(sizeInBits);
    self().KeySchedule(static_cast<const uint8_t*>(key), sizeInBits);
    if (ivOrNull == nullptr) {
        std::memset(m_iv, 0xFF, B);
        self().EncryptBlock(m_iv, m_iv);
    } else {
        std::memcpy(m_iv, ivOrNull, B);
    }
    std::memcpy(m_cv, m_iv, B);
    m_initialized = true;
}

template <class Derived, int B>
void BlockCipher<Derived, B>::Wipe()
{
    secureFill(self().m_key, 0xFF);
    secureFill(m_iv, 0xFF);
    secureFill(m_cv, 0xFF);
    m_initialized = false;
}

template <class Derived, int B>
void BlockCipher<Derived, B>::Reset()
{
    std::memcpy(m_cv, m_iv, B);
}

template <class Derived, int B>
void BlockCipher<Derived, B>::EncryptECB(const void* in, void* out)
{
    if (!m_initialized)
        RaiseNotInitialized();
    self().EncryptBlock(in, out);
}

template <class Derived, int B>
void BlockCipher<Derived, B>::DecryptECB(const void* in, void* out)
{
    if (!m_initialized)
        RaiseNotInitialized();
    self().DecryptBlock(in, out);
}

// CBC encryption: every whole block is XORed with CV and encrypted, and
// becomes the new CV. A tail of r < B bytes is XORed with the first r bytes
// of EncryptBlock(CV) and leaves CV as it is.
template <class Derived, int B>
void BlockCipher<Derived, B>::EncryptCBC(const void* in, void* out, int32_t size)
{
    if (!m_initialized)
        RaiseNotInitialized();
    if (size <= 0)
        return;
    const auto* src = static_cast<const uint8_t*>(in);
    auto* dst = static_cast<uint8_t*>(out);
    const int32_t n = size / B;
    const int32_t r = size % B;

    alignas(16) uint8_t t[B];
    std::memcpy(t, m_cv, B);
    // A cipher may run the chain of whole blocks itself, keeping the
    // chaining value in registers from one block to the next.
    if constexpr (requires(const Derived& d, const uint8_t* i, uint8_t* o, int32_t c, uint8_t* v) {
                      d.EncryptBlocksCbc(i, o, c, v);
                  }) {
        self().EncryptBlocksCbc(src, dst, n, t);
    } else {
        for (int32_t k = 0; k < n; ++k) {
            detail::xorBlock<B>(t, t, src + k * B);
            self().EncryptBlock(t, t);
            std::memcpy(dst + k * B, t, B);
        }
    }
    std::memcpy(m_cv, t, B);
    if (r != 0) {
        self().EncryptBlock(m_cv, t);
        for (int32_t i = 0; i < r; ++i)
            dst[n * B + i] = static_cast<uint8_t>(src[n * B + i] ^ t[i]);
    }
    secureFill(t, 0xFF);
}

// CBC decryption. Whole blocks are independent of each other here, so a
// cipher with an interleaved multi-block transform decrypts them in groups.
// The blocks are taken from the last to the first: block k's output needs
// ciphertext block k - 1, which is still in place while only the blocks after
// it have been written, so nothing is copied aside even when in and out are
// the same memory. (Copying each group to a scratch block on the stack first
// made the speed depend on where the component happened to lie in memory: a
// store to the scratch block and a later load of the key at the same offset
// within a 4 KiB page look alike to the processor, which then holds the load
// back. Depending on the layout, decryption ran up to four times slower.)
template <class Derived, int B>
void BlockCipher<Derived, B>::DecryptCBC(const void* in, void* out, int32_t size)
{
    if (!m_initialized)
        RaiseNotInitialized();
    DecryptCbcWith(static_cast<const uint8_t*>(in), static_cast<uint8_t*>(out), size, m_cv);
}

template <class Derived, int B>
void BlockCipher<Derived, B>::DecryptCbcWith(const uint8_t* src, uint8_t* dst, int32_t size, uint8_t* chain) const
{
    if (size <= 0)
        return;
    const int32_t n = size / B;
    const int32_t r = size % B;

    alignas(16) uint8_t cv[B];
    alignas(16) uint8_t t[B];
    std::memcpy(cv, chain, B);
    // The last ciphertext block becomes the new CV; it is overwritten below.
    if (n > 0)
        std::memcpy(t, src + (n - 1) * B, B);
    auto previous = [&](int32_t k) { return k == 0 ? cv : src + (k - 1) * B; };
    int32_t k = n;
    // Tested here rather than by a concept: the cipher keeps its hook private
    // and befriends this class, and a concept would check access from outside
    // and quietly see nothing.
    if constexpr (requires(const Derived& d, const uint8_t* i, uint8_t* o) {
                      {
                          Derived::kParallelBlocks
                          } -> std::convertible_to<int>;
                      d.DecryptBlocksCbc(i, o, i);
                  }) {
        constexpr int P = Derived::kParallelBlocks;
        for (; k >= P; k -= P)
            self().DecryptBlocksCbc(src + (k - P) * B, dst + (k - P) * B, previous(k - P));
    }
    alignas(16) uint8_t x[B];
    while (k > 0) {
        --k;
        self().DecryptBlock(src + k * B, x);
        detail::xorBlock<B>(dst + k * B, x, previous(k));
    }
    secureFill(x, 0xFF);
    if (n > 0)
        std::memcpy(chain, t, B);
    if (r != 0) {
        self().EncryptBlock(chain, t);
        for (int32_t i = 0; i < r; ++i)
            dst[n * B + i] = static_cast<uint8_t>(src[n * B + i] ^ t[i]);
    }
    secureFill(t, 0xFF);
    secureFill(cv, 0xFF);
}

// 8-bit CFB: each byte is XORed with the first byte of EncryptBlock(CV), and
// CV shifts left by one byte, taking in the ciphertext byte.
template <class Derived, int B>
void BlockCipher<Derived, B>::EncryptCFB8(const void* in, void* out, int32_t size)
{
    if (!m_initialized)
        RaiseNotInitialized();
    const auto* src = static_cast<const uint8_t*>(in);
    auto* dst = static_cast<uint8_t*>(out);
    alignas(16) uint8_t t[B];
    for (int32_t j = 0; j < size; ++j) {
        self().EncryptBlock(m_cv, t);
        const auto c = static_cast<uint8_t>(src[j] ^ t[0]);
        dst[j] = c;
        std::memmove(m_cv, m_cv + 1, B - 1);
        m_cv[B - 1] = c;
    }
    secureFill(t, 0xFF);
}

template <class Derived, int B>
void BlockCipher<Derived, B>::DecryptCFB8(const void* in, void* out, int32_t size)
{
    if (!m_initialized)
        RaiseNotInitialized();
    const auto* src = static_cast<const uint8_t*>(in);
    auto* dst = static_cast<uint8_t*>(out);
    alignas(16) uint8_t t[B];
    for (int32_t j = 0; j < size; ++j) {
        const uint8_t c = src[j];
        self().EncryptBlock(m_cv, t);
        dst[j] = static_cast<uint8_t>(c ^ t[0]);
        std::memmove(m_cv, m_cv + 1, B - 1);
        m_cv[B - 1] = c;
    }
    secureFill(t, 0xFF);
}

} // namespace vorlet
