// Vorlet — the SHA-1 hash component (FIPS 180-1).
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "crypto/hash.h"

/** SHA-1 as a hash component: a 160-bit digest. */
class TDCP_sha1 final : public TDCP_hash {
public:
    /** Everything a digest in progress holds; all zero when wiped. */
    struct State {
        uint32_t lenHi;          // message length in bits, high word
        uint32_t lenLo;          // message length in bits, low word
        int32_t index;           // bytes waiting in hashBuffer, 0 to 63
        uint32_t currentHash[5]; // chaining words H0 to H4
        uint8_t hashBuffer[64];  // the block being filled
    };

    explicit TDCP_sha1(TComponent* owner);
    ~TDCP_sha1() override;

    void Init() override;
    void Wipe() override;
    /** Absorbs size bytes; a size of 0 or less absorbs nothing. */
    void Update(const void* buffer, int32_t size) override;
    /** Writes exactly 20 bytes, then wipes. */
    void Final(void* digest) override;

    /** Read-only view of the hashing state, so that its wiping can be checked. */
    const State& HashState() const { return m_state; }

private:
    void Compress();

    State m_state{};
};
