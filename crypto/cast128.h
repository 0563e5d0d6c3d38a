// Vorlet — the CAST-128 block cipher component (RFC 2144; 64-bit blocks, keys
// of 8 to 128 bits).
// SPDX-License-Identifier: MIT
#pragma once

#include "crypto/blockcipher.h"

/** CAST-128 as a cipher component: 12 rounds for keys of 80 bits or fewer, else 16. */
class TDCP_cast128 final : public vorlet::BlockCipher<TDCP_cast128, 8> {
public:
    explicit TDCP_cast128(TComponent* owner);
    ~TDCP_cast128() override;

    /** The raw block transform; no check of Initialized. in and out may be the same 8 bytes. */
    void EncryptBlock(const void* in, void* out) const;
    void DecryptBlock(const void* in, void* out) const;

    /** 12 or 16, set by Init; kept by Wipe. */
    int32_t RoundCount() const { return m_roundCount; }

private:
    friend class vorlet::BlockCipher<TDCP_cast128, 8>;
    friend struct vorlet::CipherInternals; // the woven cascade: key tables, chaining value
    friend struct TransformSelector;       // tests: run the portable decryption on any machine
    void KeySchedule(const uint8_t* key, int32_t sizeInBits);

    // CBC decryption runs this many blocks at once through DecryptBlocksCbc,
    // their rounds interleaved so that the table look-ups overlap. With each
    // block in one register, six fit without spills and were fastest here
    // (32 KiB in place: 5: 360, 6: 384, 7: 388, 8: 345 MB/s; 7 spills).
    static constexpr int kParallelBlocks = 6;
    void DecryptBlocksCbc(const uint8_t* in, uint8_t* out, const uint8_t* prev) const;
    // CBC encryption of whole blocks with the chaining value kept in
    // registers; cv is updated to the last ciphertext block.
    void EncryptBlocksCbc(const uint8_t* in, uint8_t* out, int32_t blocks, uint8_t* cv) const;

    struct Key {
        uint32_t Subkeys[32]; // 0..15 masking subkeys, 16..31 rotation subkeys (0..31)
    } m_key;
    int32_t m_roundCount = 16;
    // Whether decryption may use BMI2 instructions (decided at construction).
    bool m_bmi2;
};
