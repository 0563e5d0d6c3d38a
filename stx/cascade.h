// Vorlet — the cascade of a secure text file: keys from the password, the
// password check block, and the four CBC layers over the body.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

#include "stx/fileio.h"
#include "stx/securememory.h"
#include "stx/stxbase.h"

namespace vorlet::stx {

class WovenCascade;
struct KeyScratch;

/** Every piece of a body but the last must be a multiple of this many bytes (the larger block). */
inline constexpr size_t kPieceGranularity = 16;

/**
 * Drives the four cipher components over one body.
 *
 * key() keys them from a password and yields the check block; encrypt() or
 * decrypt() then take the body piece by piece, in order. Every piece but the
 * last must be a multiple of kPieceGranularity bytes, so that any cutting of
 * the body gives the bytes of one CBC pass per layer over the whole of it.
 * The components are wiped by wipe() and when the cascade is destroyed, on
 * every path.
 *
 * On one thread, encryption runs the four layers woven into one pass
 * (stx/wovencascade.h); decryption runs each layer as its component's own
 * CBC over cache-sized steps. Large pieces and streams run on two threads,
 * in segments. To encrypt, as a pipeline of the layers handed from one
 * thread to the other segment by segment: Blowfish, Twofish and CAST-128
 * woven on one stage, CAST-256 on the other. To decrypt, each thread takes whole segments
 * through all four layers, side by side, each from the chaining values at
 * its segment's start, which follow from the ciphertext just before it. The
 * output is the same bytes, and the components are left with the same
 * chaining values.
 */
class Cascade {
public:
    explicit Cascade(Ciphers& ciphers);
    ~Cascade();
    Cascade(const Cascade&) = delete;
    Cascade& operator=(const Cascade&) = delete;

    /**
     * Keys the components from the password's bytes and writes the 32-byte
     * check block. The SHA-1 component is wiped afterwards.
     */
    void key(std::string_view password, TDCP_sha1& sha, std::span<uint8_t, kCheckBlockSize> checkBlock);

    /** Encrypts the next piece of the body in place. */
    void encrypt(std::span<uint8_t> piece) { transform(true, piece); }
    /** Decrypts the next piece of the body in place. */
    void decrypt(std::span<uint8_t> piece) { transform(false, piece); }

    /**
     * Encrypts everything that in gives, to its end, and hands it to out in
     * order, piece by piece; returns the length. Memory stays bounded (a few MiB
     * at most). With two threads, reading and writing overlap the ciphers.
     * out is called on the calling thread only.
     */
    uint64_t encryptStream(ByteSource& in, const std::function<void(const uint8_t*, size_t)>& out)
    {
        return stream(true, in, out);
    }
    /** The same for decryption. */
    uint64_t decryptStream(ByteSource& in, const std::function<void(const uint8_t*, size_t)>& out)
    {
        return stream(false, in, out);
    }

    /**
     * Starts another body under the same keys: every layer's chaining value
     * back to its IV, as right after key(). Saves keying again (SHA-1 and
     * four key schedules) where many bodies share a password (the fuzz
     * targets).
     */
    void restart();

    /** Wipes the four components. */
    void wipe();

    /** 1 runs everything on the calling thread; 2 (the default where the process may use two or more CPUs: see
     * usableCpus()) uses a pipeline for large pieces. */
    void setThreads(int threads) { m_threads = threads < 2 ? 1 : 2; }
    /** The threads it uses: 1 or 2. */
    int threads() const { return m_threads; }

private:
    enum Layer { BF, TF, C1, C2 };

    class Flow;

    void checkPiece(size_t size);
    void transform(bool encrypting, std::span<uint8_t> piece);
    void runLayers(bool encrypting, int first, int last, uint8_t* data, size_t size);
    void runPipeline(bool encrypting, uint8_t* data, size_t size);
    uint64_t stream(bool encrypting, ByteSource& in, const std::function<void(const uint8_t*, size_t)>& out);

    Ciphers& m_ciphers;
    std::unique_ptr<WovenCascade> m_woven;
    Secret<KeyScratch> m_scratch; // the key buffer while keying: secret memory
    bool m_keyed = false;
    bool m_ended = false; // a piece that was not a multiple of 16 bytes ended the body
    int m_threads;
};

/** Compares two check blocks in constant time. */
bool checkBlocksEqual(std::span<const uint8_t, kCheckBlockSize> a, std::span<const uint8_t, kCheckBlockSize> b);

} // namespace vorlet::stx
