// Vorlet — the Blowfish block cipher component (64-bit blocks, keys of 8 to
// 448 bits).
// SPDX-License-Identifier: MIT
#pragma once

#include "crypto/blockcipher.h"

/** Blowfish (1993 design, 16 rounds) as a cipher component. */
class TDCP_blowfish final : public vorlet::BlockCipher<TDCP_blowfish, 8> {
public:
    explicit TDCP_blowfish(TComponent* owner);
    ~TDCP_blowfish() override;

    /** The raw block transform; no check of Initialized. in and out may be the same 8 bytes. */
    void EncryptBlock(const void* in, void* out) const;
    void DecryptBlock(const void* in, void* out) const;

private:
    friend class vorlet::BlockCipher<TDCP_blowfish, 8>;
    friend struct vorlet::CipherInternals; // the woven cascade: key tables, chaining value
    friend struct TransformSelector;       // tests: run the portable transform on any machine
    void KeySchedule(const uint8_t* key, int32_t sizeInBits);

    // CBC decryption runs this many blocks at once, interleaved.
    static constexpr int kParallelBlocks = 4;
    void DecryptBlocksCbc(const uint8_t* in, uint8_t* out, const uint8_t* prev) const;
    // CBC encryption of whole blocks, the chaining value kept in registers.
    void EncryptBlocksCbc(const uint8_t* in, uint8_t* out, int32_t blocks, uint8_t* cv) const;

    struct Key {
        uint32_t SBox[4][256];
        uint32_t PBox[18];
    } m_key;
    // Whether the transforms may use BMI1 instructions, and CBC decryption
    // BMI2 (decided at construction).
    bool m_bmi;
    bool m_bmi2;
};
