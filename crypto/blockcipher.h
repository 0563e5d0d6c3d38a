// Vorlet — the block cipher component base and the chaining modes shared by
// every cipher.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "crypto/bitops.h"
#include "crypto/component.h"
#include "crypto/error.h"

/**
 * Abstract base of the block cipher components.
 *
 * Sizes of keys and blocks are in bits, data lengths in bytes. A component is
 * either wiped (not initialised: key material, IV and CV all 0xFF) or keyed.
 * The data operations raise "<Algorithm>: Not initialized" on a wiped
 * component before they read or write anything; a byte count of 0 or less
 * writes nothing and raises nothing. In and out may be the same memory;
 * otherwise they must not overlap.
 */
class TDCP_blockcipher : public TComponent {
public:
    ~TDCP_blockcipher() override = default;

    /** The algorithm's name; assigning a value is accepted and discarded. */
    std::string Algorithm() const { return m_algorithm; }
    void SetAlgorithm(const std::string& value) { m_discardedName = value; }
    /** Block size in bits (64 or 128); assigning a value is accepted and discarded. */
    int32_t BlockSize() const { return m_blockSize; }
    void SetBlockSize(int32_t value) { m_discardedSize = value; }
    /** Largest key size in bits; assigning a value is accepted and discarded. */
    int32_t MaxKeySize() const { return m_maxKeySize; }
    void SetMaxKeySize(int32_t value) { m_discardedSize = value; }
    int32_t AlgorithmId() const { return m_algorithmId; }
    bool Initialized() const { return m_initialized; }

    /**
     * Keys the component. Wipes a keyed component first, so a refused size
     * leaves it wiped.
     * @param key at least sizeInBits/8 bytes
     * @param sizeInBits a multiple of 8 from 8 to MaxKeySize; otherwise
     *        raises "<Algorithm>: Invalid key size - <size>"
     * @param ivOrNull one block, or null for the default IV: the encryption
     *        of an all-0xFF block under the new key
     */
    virtual void Init(const void* key, int32_t sizeInBits, const void* ivOrNull) = 0;
    /** Overwrites key material, IV and CV with 0xFF; no longer initialised. */
    virtual void Wipe() = 0;
    /** CV := IV, so the next stream starts afresh. */
    virtual void Reset() = 0;
    /** One block; CV is neither read nor changed. */
    virtual void EncryptECB(const void* in, void* out) = 0;
    virtual void DecryptECB(const void* in, void* out) = 0;
    /**
     * CBC over size bytes. A final partial block is XORed with the
     * encryption of CV in both directions and does not advance CV, so only
     * calls of whole blocks may be split without changing the result.
     */
    virtual void EncryptCBC(const void* in, void* out, int32_t size) = 0;
    virtual void DecryptCBC(const void* in, void* out, int32_t size) = 0;
    /** 8-bit CFB over size bytes: one block encryption per byte. */
    virtual void EncryptCFB8(const void* in, void* out, int32_t size) = 0;
    virtual void DecryptCFB8(const void* in, void* out, int32_t size) = 0;

protected:
    TDCP_blockcipher(TComponent* owner, int32_t algorithmId, const char* algorithm, int32_t blockSize,
                     int32_t maxKeySize);

    [[noreturn]] void RaiseInvalidKeySize(int32_t sizeInBits) const;
    [[noreturn]] void RaiseNotInitialized() const;

    int32_t m_algorithmId;
    bool m_initialized = false;
    std::string m_algorithm;
    int32_t m_blockSize;
    int32_t m_maxKeySize;
    std::string m_discardedName;
    int32_t m_discardedSize = 0;
};

namespace vorlet {

// Befriended by the cipher components; see crypto/cipher_internals.h.
struct CipherInternals;

/**
 * The nine operations of a cipher component, written once over the cipher's
 * block transform. Derived provides, as non-virtual members:
 *   void EncryptBlock(const void* in, void* out) const;
 *   void DecryptBlock(const void* in, void* out) const;
 *   void KeySchedule(const uint8_t* key, int32_t sizeInBits);
 *   a trivially copyable member m_key holding all key material;
 * and, optionally, an interleaved CBC decryption of kParallelBlocks blocks,
 * block j XORed after decryption with prev for j = 0 and with input block
 * j - 1 otherwise; it reads all its input before it writes, so that out may
 * be in:
 *   static constexpr int kParallelBlocks;
 *   void DecryptBlocksCbc(const uint8_t* in, uint8_t* out, const uint8_t* prev) const;
 * and, optionally, CBC encryption of `blocks` whole blocks, with cv the
 * chaining value on entry and the last ciphertext block on return:
 *   void EncryptBlocksCbc(const uint8_t* in, uint8_t* out, int32_t blocks, uint8_t* cv) const;
 *
 * The member definitions live in crypto/blockcipher_modes.h and are
 * instantiated once, in the cipher's own source file, where the block
 * transform can be inlined into every mode.
 */
template <class Derived, int B>
class BlockCipher : public TDCP_blockcipher {
public:
    static constexpr int kBlockBytes = B;

    void Init(const void* key, int32_t sizeInBits, const void* ivOrNull) final;
    void Wipe() final;
    void Reset() final;
    void EncryptECB(const void* in, void* out) final;
    void DecryptECB(const void* in, void* out) final;
    void EncryptCBC(const void* in, void* out, int32_t size) final;
    void DecryptCBC(const void* in, void* out, int32_t size) final;
    void EncryptCFB8(const void* in, void* out, int32_t size) final;
    void DecryptCFB8(const void* in, void* out, int32_t size) final;

    /** The initialisation vector, one block. */
    std::span<const uint8_t, B> IV() const { return std::span<const uint8_t, B>(m_iv, B); }
    /** The chaining vector, one block. */
    std::span<const uint8_t, B> CV() const { return std::span<const uint8_t, B>(m_cv, B); }
    /** The key material as bytes (all 0xFF while wiped); for checks of wiping. */
    std::span<const uint8_t> KeyMaterial() const
    {
        return {reinterpret_cast<const uint8_t*>(&self().m_key), sizeof(self().m_key)};
    }

protected:
    BlockCipher(TComponent* owner, int32_t algorithmId, const char* algorithm, int32_t maxKeySize)
        : TDCP_blockcipher(owner, algorithmId, algorithm, B * 8, maxKeySize)
    {
    }

    alignas(16) uint8_t m_iv[B];
    alignas(16) uint8_t m_cv[B];

    /**
     * CBC decryption of size bytes as DecryptCBC runs it, but from the
     * chaining value chain (one block) instead of the component's own,
     * which is left alone; chain is left as DecryptCBC leaves the
     * component's. Only the key is read, so several threads may decrypt
     * parts of one body at once, each from its own chaining value. No check
     * of Initialized.
     */
    void DecryptCbcWith(const uint8_t* in, uint8_t* out, int32_t size, uint8_t* chain) const;

private:
    Derived& self() { return static_cast<Derived&>(*this); }
    const Derived& self() const { return static_cast<const Derived&>(*this); }
};

} // namespace vorlet
