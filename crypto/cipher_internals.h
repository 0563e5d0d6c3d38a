// Vorlet — read access to the cipher components' key tables and write access
// to their chaining values, for code that runs several components' rounds
// together (stx's woven cascade). Internal to the core: not part of the
// components' interface.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "crypto/blowfish.h"
#include "crypto/cast128.h"
#include "crypto/cast256.h"
#include "crypto/twofish.h"

namespace vorlet {

/** The four tables S1 to S4 that the CAST-128 and CAST-256 round functions look up (the same words in both). */
const uint32_t (&castRoundTables())[4][256];

/**
 * Declared a friend by each of the four cipher components. The key
 * structures are read as they are (their layout is the component's own); the
 * chaining value is one block in the component's byte order, read before a
 * run and written back after it, so that the component goes on from where
 * the run left it. The cascade's two-thread decryption runs the components'
 * CBC decryption from chaining values of its own.
 */
struct CipherInternals {
    static const auto& key(const TDCP_blowfish& c) { return c.m_key; }
    static const auto& key(const TDCP_twofish& c) { return c.m_key; }
    static const auto& key(const TDCP_cast128& c) { return c.m_key; }
    static const auto& key(const TDCP_cast256& c) { return c.m_key; }

    static uint8_t* chainingValue(TDCP_blowfish& c) { return c.m_cv; }
    static uint8_t* chainingValue(TDCP_twofish& c) { return c.m_cv; }
    static uint8_t* chainingValue(TDCP_cast128& c) { return c.m_cv; }
    static uint8_t* chainingValue(TDCP_cast256& c) { return c.m_cv; }

    // CBC decryption from a chaining value of the caller's (see
    // BlockCipher::DecryptCbcWith): the component is only read.
    static void decryptCbc(const TDCP_blowfish& c, uint8_t* data, int32_t size, uint8_t* chain)
    {
        c.DecryptCbcWith(data, data, size, chain);
    }
    static void decryptCbc(const TDCP_twofish& c, uint8_t* data, int32_t size, uint8_t* chain)
    {
        c.DecryptCbcWith(data, data, size, chain);
    }
    static void decryptCbc(const TDCP_cast128& c, uint8_t* data, int32_t size, uint8_t* chain)
    {
        c.DecryptCbcWith(data, data, size, chain);
    }
    static void decryptCbc(const TDCP_cast256& c, uint8_t* data, int32_t size, uint8_t* chain)
    {
        c.DecryptCbcWith(data, data, size, chain);
    }
};

} // namespace vorlet
