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
static_assert(sizeof(MD5_CTX) == 88, "the MD5 context is 88 bytes");

/** Starts a digest: the initial state words, a bit count of zero. */
void MD5Init(MD5_CTX* context);
/** Absorbs inputLen bytes; whole blocks are transformed straight from input. */
void MD5Update(MD5_CTX* context, const uint8_t* input, uint32_t inputLen);
/** Pads, writes the 16-byte digest and clears all 88 bytes of the context. */
void MD5Final(uint8_t digest[16], MD5_CTX* context);
/** One 64-byte block into the four state words. */
void MD5Transform(uint32_t state[4], const uint8_t block[64]);

/**
 * Digests whole files with MD5 and keeps the 16-byte result until the next
 * completed DigestFile (sixteen zero bytes before the first).
 */
class TMD5Validator : public TComponent {
public:
    explicit TMD5Validator(TComponent* owner);

    /**
     * Digests the regular file at fileName, from its first byte up to the
     * first read of fewer than 2048 bytes (the end of the file, or a read
     * that fails). Raises "Cannot open file <fileName>" when the file cannot
     * be opened for reading or is not a regular file (a folder, a device, a
     * pipe); the stored digest is then left as it was.
     */
    void DigestFile(const std::string& fileName);
    /** Copies the 16 stored digest bytes into digest. */
    void GetDigest(void* digest) const;

private:
    MD5_CTX m_context{};
    uint8_t m_digest[16]{};
};
