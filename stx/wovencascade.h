// Vorlet — the woven encryption of the cascade: the four CBC layers as a
// skewed pipeline, the rounds of the four ciphers interleaved. Internal to
// stx/.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "stx/securememory.h"
#include "stx/stxbase.h"

namespace vorlet::stx {

struct WovenKeys;

/**
 * Encrypts a body through the four CBC layers (Blowfish, Twofish, CAST-128,
 * CAST-256) in one pass, giving the bytes of the layers run one after
 * another.
 *
 * In the cascade, layer k's block s needs only layer k's block s-1 and layer
 * k-1's block s. So the pass moves over the body in 16-byte positions: at
 * step t Blowfish encrypts position t, Twofish t-1, CAST-128 t-2 and
 * CAST-256 t-3, four chains that do not wait on each other. The step is one
 * piece of straight-line code in sixteen slots, each with three CAST-256
 * rounds, two CAST-128, two Blowfish and one Twofish round, so that the
 * processor always has the rounds of all four chains before it. The
 * chaining values stay in registers for the whole body and the tables and
 * subkeys of all four ciphers lie in one aligned block.
 *
 * The components stay the keyed objects: load() copies their tables after
 * they are keyed, and encrypt() starts from each one's chaining value and
 * leaves in each the value its own EncryptCBC would have left.
 */
class WovenCascade final {
public:
    /** The compiled forms of the step: plain x86-64 (or any processor), and one for processors with BMI1 and BMI2. */
    enum class Path { portable, bmi2 };

    explicit WovenCascade(Ciphers& ciphers);
    ~WovenCascade();
    WovenCascade(const WovenCascade&) = delete;
    WovenCascade& operator=(const WovenCascade&) = delete;

    /** Copies the keyed components' tables and subkeys into the woven step's block. */
    void load();
    /** Wipes the copy. */
    void wipe();
    bool loaded() const { return m_loaded; }

    /**
     * Encrypts size bytes in place, as each component's EncryptCBC would
     * in layer order. Whole 16-byte positions run woven; a tail of fewer
     * than 16 bytes (the end of a body) goes through the components' own
     * CBC, as it always did.
     */
    void encrypt(uint8_t* data, size_t size);

    /** The layers, for encryptLayers. */
    static constexpr unsigned kBlowfish = 1, kTwofish = 2, kCast128 = 4, kCast256 = 8, kAllLayers = 15;
    /**
     * Encrypts size bytes in place through the given layers only, as
     * encrypt() does through all four; reads and writes the chaining
     * values of these layers' components only, so that two threads may run
     * disjoint layers at once. The groups the two-thread pipeline may cut
     * the layers into run woven: Blowfish with Twofish and the two CAST
     * ciphers, or the first three and CAST-256 alone. Any other choice runs
     * the components' own CBC.
     */
    void encryptLayers(unsigned layers, uint8_t* data, size_t size);

    /** Whether this processor can run path. */
    static bool available(Path path);
    /** The path the processor offers, the fastest first. */
    static Path bestPath();
    /** Chooses the path (tests run both); ignored when the processor cannot run it. */
    void setPath(Path path)
    {
        if (available(path))
            m_path = path;
    }
    Path path() const { return m_path; }

private:
    void runLayers(unsigned layers, uint8_t* data, size_t size);

    Ciphers& m_ciphers;
    // The tables and subkeys: secret memory.
    Secret<WovenKeys> m_keys;
    bool m_loaded = false;
    Path m_path;
};

} // namespace vorlet::stx
