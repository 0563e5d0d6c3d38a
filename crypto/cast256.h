// Vorlet — the CAST-256 block cipher component (RFC 2612; 128-bit blocks, keys
// of 8 to 256 bits).
// SPDX-License-Identifier: MIT
#pragma once

#include "crypto/blockcipher.h"

/** CAST-256 as a cipher component: 48 rounds for every key size. */
class TDCP_cast256 final : public vorlet::BlockCipher<TDCP_cast256, 16> {
public:
    explicit TDCP_cast256(TComponent* owner);
    ~TDCP_cast256() override;

    /** The raw block transform; no check of Initialized. in and out may be the same 16 bytes. */
    void EncryptBlock(const void* in, void* out) const;
    void DecryptBlock(const void* in, void* out) const;

private:
    friend class vorlet::BlockCipher<TDCP_cast256, 16>;
    friend struct vorlet::CipherInternals; // the woven cascade: key tables, chaining value
    friend struct TransformSelector;       // tests: run the portable CBC decryption on any machine
    void KeySchedule(const uint8_t* key, int32_t sizeInBits);

    // CBC decryption runs this many blocks at once through DecryptBlocksCbc,
    // their rounds interleaved so that the table look-ups overlap. Four
    // blocks' chains keep the processor busy; their sixteen words do not fit
    // in the registers, but two or three blocks, which spill less, run slower.
    static constexpr int kParallelBlocks = 4;
    void DecryptBlocksCbc(const uint8_t* in, uint8_t* out, const uint8_t* prev) const;
    // CBC encryption of whole blocks with the chaining value kept in
    // registers; cv is updated to the last ciphertext block.
    void EncryptBlocksCbc(const uint8_t* in, uint8_t* out, int32_t blocks, uint8_t* cv) const;

    struct Key {
        uint32_t Kr[12][4];
        uint32_t Km[12][4];
    } m_key;
    // Whether CBC decryption may use BMI2 instructions (decided at construction).
    bool m_bmi2;
};
