// Vorlet — the SHA-1 hash component (FIPS 180-1).
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "crypto/hash.h"

/** SHA-1 as a hash component: a 160-bit digest. */
class TDCP_sha1 final : public TDCP_hash {
public:
    explicit TDCP_sha1(TComponent* owner);
    ~TDCP_sha1() override;

    void Init() override;
    void Wipe() override;
    void Update(const void* buffer, int32_t size) override;
    /** Writes exactly 20 bytes, then wipes. */
    void Final(void* digest) override;

private:
    void Compress();

    uint32_t m_lenHi = 0;
    uint32_t m_lenLo = 0;
    int32_t m_index = 0;
    uint32_t m_currentHash[5] = {};
    uint8_t m_hashBuffer[64] = {};
};
