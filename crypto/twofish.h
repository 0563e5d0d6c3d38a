// Vorlet — the Twofish block cipher component (128-bit blocks, keys of 8 to
// 256 bits).
// SPDX-License-Identifier: MIT
#pragma once

#include "crypto/blockcipher.h"

/** Twofish as a cipher component, with the key-dependent S-boxes and MDS folded into four tables. */
class TDCP_twofish final : public vorlet::BlockCipher<TDCP_twofish, 16> {
public:
    explicit TDCP_twofish(TComponent* owner);
    ~TDCP_twofish() override;

    /** The raw block transform; no check of Initialized. in and out may be the same 16 bytes. */
    void EncryptBlock(const void* in, void* out) const;
    void DecryptBlock(const void* in, void* out) const;

private:
    friend class vorlet::BlockCipher<TDCP_twofish, 16>;
    friend struct vorlet::CipherInternals; // the woven cascade: key tables, chaining value
    friend struct TransformSelector;       // tests: run the portable decryption on any machine
    void KeySchedule(const uint8_t* key, int32_t sizeInBits);

    // CBC encryption of whole blocks, the chain held in registers.
    void EncryptBlocksCbc(const uint8_t* in, uint8_t* out, int32_t blocks, uint8_t* cv) const;
    // CBC decryption takes whole blocks this many at a time, interleaved.
    static constexpr int kParallelBlocks = 3;
    void DecryptBlocksCbc(const uint8_t* in, uint8_t* out, const uint8_t* prev) const;

    struct Key {
        uint32_t SubKeys[40];
        uint32_t SBoxKey[4];
        uint32_t SBox[4][256];
    } m_key;
    // Whether decryption may use the BMI2 instructions (decided at construction).
    bool m_bmi2;
};
