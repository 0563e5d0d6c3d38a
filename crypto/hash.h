// Vorlet — the hash component base.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

#include "crypto/component.h"
#include "crypto/error.h"

/**
 * Abstract base of the hash components: Init, any number of Update and
 * UpdateString calls, Final. Final wipes the state; another digest needs
 * another Init.
 */
class TDCP_hash : public TComponent {
public:
    ~TDCP_hash() override = default;

    /** The algorithm's name; assigning a value is accepted and discarded. */
    std::string Algorithm() const { return m_algorithm; }
    void SetAlgorithm(const std::string& value) { m_discardedName = value; }
    /** Digest size in bits; an assigned value goes to AssignHashSize, which ignores it. */
    int32_t HashSize() const { return m_hashSize; }
    void SetHashSize(int32_t value) { AssignHashSize(value); }
    int32_t AlgorithmId() const { return m_algorithmId; }
    bool Initialized() const { return m_initialized; }

    virtual void AssignHashSize(int32_t /*value*/) { }
    /** Starts a new digest, forgetting anything absorbed. */
    virtual void Init() = 0;
    /** Overwrites all hashing state with zero bytes; no longer initialised. */
    virtual void Wipe() = 0;
    /** Absorbs size bytes; raises "<Algorithm>: Not initialized" before Init. */
    virtual void Update(const void* buffer, int32_t size) = 0;
    /** Writes HashSize/8 bytes of digest, then wipes. */
    virtual void Final(void* digest) = 0;

    /** Absorbs the bytes of text, without a terminator. */
    void UpdateString(const std::string& text);

protected:
    TDCP_hash(TComponent* owner, int32_t algorithmId, const char* algorithm, int32_t hashSize)
        : TComponent(owner), m_algorithmId(algorithmId), m_algorithm(algorithm), m_hashSize(hashSize)
    {
    }

    [[noreturn]] void RaiseNotInitialized() const { throw vorlet::Error(m_algorithm + ": Not initialized"); }

    int32_t m_algorithmId;
    bool m_initialized = false;
    std::string m_algorithm;
    int32_t m_hashSize;
    std::string m_discardedName;
};
