// Vorlet — the MD5 file digest component (RFC 1321).
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

#include "crypto/component.h"

/** The MD5 context of RFC 1321: state, bit count (low word first) and input buffer. */
struct MD5_CTX {
    uint32_t state[4];
    uint32_t count[2];
    uint8_t buffer[64];
};

void MD5Init(MD5_CTX* context);
void MD5Update(MD5_CTX* context, const uint8_t* input, uint32_t inputLen);
void MD5Final(uint8_t digest[16], MD5_CTX* context);
void MD5Transform(uint32_t state[4], const uint8_t block[64]);

/**
 * Digests whole files with MD5 and keeps the 16-byte result until the next
 * completed DigestFile (sixteen zero bytes before the first).
 */
class TMD5Validator : public TComponent {
public:
    explicit TMD5Validator(TComponent* owner);

    /** Digests the file; raises "Cannot open file <path>" when it cannot be opened. */
    void DigestFile(const std::string& fileName);
    /** Copies the 16 stored digest bytes into digest. */
    void GetDigest(void* digest) const;

private:
    MD5_CTX m_context{};
    uint8_t m_digest[16]{};
};
