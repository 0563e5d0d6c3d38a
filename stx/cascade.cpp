// Vorlet — the cascade of a secure text file.
// SPDX-License-Identifier: MIT
#include "stx/cascade.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <functional>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

#include "crypto/bitops.h"
#include "crypto/cipher_internals.h"
#include "stx/cascadethreads.h"
#include "stx/wipedbuffer.h"
#include "stx/wovencascade.h"

namespace vorlet::stx {

namespace {

// The two-thread pipeline hands the piece from layer to layer in segments
// of this size. Small enough that filling and draining the pipeline (three
// segments) costs little, large enough that handing a segment over (a
// count and a wake-up) costs nothing measurable.
constexpr size_t PIPELINE_STEP = 32 * 1024;
// Below this a piece is not worth a second thread.
constexpr size_t PIPELINE_MIN = 16 * PIPELINE_STEP;
// The layers run one after another over pieces of this size, which stay in
// the first-level cache between the layers.
constexpr size_t LAYER_STEP = 16 * 1024;
// Reading and writing take up to this many segments at once, to spare
// system calls.
constexpr size_t IO_BATCH = 8;
// A stream passes through a ring of buffers of at most this size in all.
constexpr size_t STREAM_RING = 4 * 1024 * 1024;

} // namespace

// The key buffer and CAST-128's shorter key while the components are keyed.
struct KeyScratch {
    alignas(16) uint8_t keyBuffer[kCheckBlockSize];
    alignas(16) uint8_t cast128Key[16];
};

Cascade::Cascade(Ciphers& ciphers)
    : m_ciphers(ciphers),
      m_woven(std::make_unique<WovenCascade>(ciphers)),
      // The CPUs this process may use, not the machine's: on one CPU two
      // threads would take turns, and the woven pass on one thread is
      // faster (measured in BENCHMARKS.md).
      m_threads(usableCpus() >= 2 ? 2 : 1)
{
}

Cascade::~Cascade()
{
    wipe();
}

void Cascade::wipe()
{
    m_ciphers.bf.Wipe();
    m_ciphers.tf.Wipe();
    m_ciphers.c1.Wipe();
    m_ciphers.c2.Wipe();
    m_woven->wipe();
    m_keyed = false;
    m_ended = false;
}

// The key buffer is the SHA-1 digest of the password followed by twelve
// 0xFF bytes; CAST-128 takes its first 16 bytes. Every component sets its
// default IV from its own key. Blowfish then encrypts the key buffer in
// place into the check block, so from there on the buffer holds no key.
void Cascade::key(std::string_view password, TDCP_sha1& sha, std::span<uint8_t, kCheckBlockSize> checkBlock)
{
    wipe();
    uint8_t(&keyBuffer)[kCheckBlockSize] = m_scratch->keyBuffer;
    uint8_t(&cast128Key)[16] = m_scratch->cast128Key;
    try {
        std::memset(keyBuffer, 0xFF, sizeof keyBuffer);
        sha.Init();
        constexpr size_t kMaxUpdate = std::numeric_limits<int32_t>::max() & ~size_t(63);
        for (size_t offset = 0; offset < password.size(); offset += kMaxUpdate) {
            const size_t n = std::min(kMaxUpdate, password.size() - offset);
            sha.Update(password.data() + offset, static_cast<int32_t>(n));
        }
        sha.Final(keyBuffer);
        sha.Wipe();
        std::memcpy(cast128Key, keyBuffer, sizeof cast128Key);

        m_ciphers.bf.Init(keyBuffer, 256, nullptr);
        m_ciphers.tf.Init(keyBuffer, 256, nullptr);
        m_ciphers.c1.Init(cast128Key, 128, nullptr);
        m_ciphers.c2.Init(keyBuffer, 256, nullptr);
        vorlet::secureFill(cast128Key, 0xFF);

        m_ciphers.bf.EncryptCBC(keyBuffer, keyBuffer, kCheckBlockSize);
        m_ciphers.bf.Reset();
        m_ciphers.tf.Reset();
        m_ciphers.c1.Reset();
        m_ciphers.c2.Reset();
        m_woven->load();
    } catch (...) {
        vorlet::secureFill(keyBuffer, 0xFF);
        vorlet::secureFill(cast128Key, 0xFF);
        sha.Wipe();
        wipe();
        throw;
    }
    std::memcpy(checkBlock.data(), keyBuffer, kCheckBlockSize);
    vorlet::secureFill(keyBuffer, 0xFF);
    m_keyed = true;
}

void Cascade::restart()
{
    if (!m_keyed)
        throw std::logic_error("vorlet::stx::Cascade restarted before key()");
    m_ciphers.bf.Reset();
    m_ciphers.tf.Reset();
    m_ciphers.c1.Reset();
    m_ciphers.c2.Reset();
    m_ended = false;
}

void Cascade::checkPiece(size_t size)
{
    if (!m_keyed)
        throw std::logic_error("vorlet::stx::Cascade used before key()");
    if (size == 0)
        return;
    if (m_ended)
        throw std::logic_error("vorlet::stx::Cascade: a piece follows a piece that was not a multiple of 16 bytes");
    if (size % kPieceGranularity != 0)
        m_ended = true;
}

void Cascade::transform(bool encrypting, std::span<uint8_t> piece)
{
    checkPiece(piece.size());
    if (piece.empty())
        return;
    if (m_threads > 1 && piece.size() >= PIPELINE_MIN)
        runPipeline(encrypting, piece.data(), piece.size());
    else if (encrypting)
        m_woven->encrypt(piece.data(), piece.size());
    else
        runLayers(encrypting, BF, C2 + 1, piece.data(), piece.size());
}

// Layers [first, last) over size bytes, in processing order (the reverse
// to decrypt), each over a cache-sized step before the next, so the data
// stays in the first-level cache between the layers. Each component runs
// its own CBC: encryption with the chaining value kept in registers,
// decryption several independent blocks at once.
void Cascade::runLayers(bool encrypting, int first, int last, uint8_t* data, size_t size)
{
    for (size_t offset = 0; offset < size; offset += LAYER_STEP) {
        const auto n = static_cast<int32_t>(std::min(LAYER_STEP, size - offset));
        uint8_t* p = data + offset;
        for (int i = 0; i < last - first; ++i) {
            const int layer = encrypting ? first + i : last - 1 - i;
            switch (layer) {
            case BF:
                encrypting ? m_ciphers.bf.EncryptCBC(p, p, n) : m_ciphers.bf.DecryptCBC(p, p, n);
                break;
            case TF:
                encrypting ? m_ciphers.tf.EncryptCBC(p, p, n) : m_ciphers.tf.DecryptCBC(p, p, n);
                break;
            case C1:
                encrypting ? m_ciphers.c1.EncryptCBC(p, p, n) : m_ciphers.c1.DecryptCBC(p, p, n);
                break;
            default:
                encrypting ? m_ciphers.c2.EncryptCBC(p, p, n) : m_ciphers.c2.DecryptCBC(p, p, n);
                break;
            }
        }
    }
}

// ---- decrypting parts of a body on their own ------------------------------
//
// CBC decryption has no chain: each block needs only itself and the
// ciphertext block before it. So two threads can decrypt different parts of
// one body through all four layers at once, each from the chaining values
// at its part's start. Those are the last blocks of each layer's input
// before the part, and they follow from the last four 16-byte positions of
// ciphertext before it alone (see chainsBefore).

namespace {

// The chaining values of the four layers at one place in a body, each in
// its component's form.
struct LayerChains {
    alignas(16) uint8_t bf[8];
    alignas(16) uint8_t tf[16];
    alignas(16) uint8_t c1[8];
    alignas(16) uint8_t c2[16];

    void wipe() { vorlet::secureFill(*this, 0xFF); }
};

// The ciphertext a part's chaining values are recomputed from: the last
// four 16-byte positions before it.
constexpr size_t BOUNDARY = 64;

using vorlet::CipherInternals;

void chainsFromComponents(Ciphers& c, LayerChains& chains)
{
    std::memcpy(chains.bf, CipherInternals::chainingValue(c.bf), sizeof chains.bf);
    std::memcpy(chains.tf, CipherInternals::chainingValue(c.tf), sizeof chains.tf);
    std::memcpy(chains.c1, CipherInternals::chainingValue(c.c1), sizeof chains.c1);
    std::memcpy(chains.c2, CipherInternals::chainingValue(c.c2), sizeof chains.c2);
}

void chainsToComponents(const LayerChains& chains, Ciphers& c)
{
    std::memcpy(CipherInternals::chainingValue(c.bf), chains.bf, sizeof chains.bf);
    std::memcpy(CipherInternals::chainingValue(c.tf), chains.tf, sizeof chains.tf);
    std::memcpy(CipherInternals::chainingValue(c.c1), chains.c1, sizeof chains.c1);
    std::memcpy(CipherInternals::chainingValue(c.c2), chains.c2, sizeof chains.c2);
}

// Decrypts size bytes in place through the four layers from chains, as the
// components' own DecryptCBC would from those chaining values, and leaves
// in chains what they would leave. The components are only read. Like
// runLayers, it goes over cache-sized steps, the four layers over each.
void decryptFrom(const Ciphers& c, LayerChains& chains, uint8_t* data, size_t size)
{
    for (size_t offset = 0; offset < size; offset += LAYER_STEP) {
        const auto n = static_cast<int32_t>(std::min(LAYER_STEP, size - offset));
        uint8_t* p = data + offset;
        CipherInternals::decryptCbc(c.c2, p, n, chains.c2);
        CipherInternals::decryptCbc(c.c1, p, n, chains.c1);
        CipherInternals::decryptCbc(c.tf, p, n, chains.tf);
        CipherInternals::decryptCbc(c.bf, p, n, chains.bf);
    }
}

// The chaining values after the four positions of ciphertext in last, for
// whatever came before them. CAST-256's is the last position itself;
// decrypting the last three positions by CAST-256 (the first one serving as
// their chaining value) gives CAST-128's input, whose last 8 bytes are its
// chaining value; decrypting that from its second 8-byte block on by
// CAST-128 gives Twofish's input, and so on down to Blowfish. Each layer
// needs one block less of the one above, so four positions are enough.
void chainsBefore(const Ciphers& c, const uint8_t* last, LayerChains& chains)
{
    alignas(16) uint8_t t[BOUNDARY];
    alignas(16) uint8_t cv[16];
    std::memcpy(t, last, BOUNDARY);
    std::memcpy(chains.c2, t + 48, 16);
    std::memcpy(cv, t, 16);
    CipherInternals::decryptCbc(c.c2, t + 16, 48, cv);
    std::memcpy(chains.c1, t + 56, 8);
    std::memcpy(cv, t + 16, 8);
    CipherInternals::decryptCbc(c.c1, t + 24, 40, cv);
    std::memcpy(chains.tf, t + 48, 16);
    std::memcpy(cv, t + 32, 16);
    CipherInternals::decryptCbc(c.tf, t + 48, 16, cv);
    std::memcpy(chains.bf, t + 56, 8);
    vorlet::secureFill(t, 0xFF);
    vorlet::secureFill(cv, 0xFF);
}

} // namespace

// ---- the two-thread pipeline -----------------------------------------------
//
// The body is cut into segments, which pass through stages, each in order:
// reading (for a stream), the work, and writing (for a stream). Stage k may
// take segment j once stage k-1 is done with it. Reading may run ahead of
// writing by as many segments as the ring of buffers holds.
//
// To encrypt, the work is two stages, each a group of consecutive layers
// woven together (the chains of CBC encryption run on from segment to
// segment, so each group must take the segments in order). To decrypt, the
// work is one stage that both threads may run at once on different
// segments, each decrypting its segment through all four layers from
// chaining values recomputed from the 64 bytes of ciphertext before it
// (kept aside when the segment before was read, before anyone decrypts it
// in place). The segments then finish out of order; the stage counts as
// done with segment j once it is done with all segments up to j, and the
// last segment's chaining values go to the components.
//
// Two threads share the stages: whenever a thread is free it claims a
// stage that may go on and no one else holds (any number may hold the
// decryption), the one nearest the end first (so that finished data leaves
// the ring early), runs it over one segment and lets it go. So neither
// thread waits while there is work for two, whatever the stages cost, and a
// thread the system puts aside does not hold up the other. A stage passes
// from thread to thread only through its claim and its count, which order
// everything done before; its component and chaining value go with it, so
// the bytes are those of one thread. Writing runs on the calling thread
// only: it may be the only one allowed to hand the text on (a window's
// thread).
namespace {

// A count of the steps taken, which a thread with nothing to do waits on to
// change. A mutex and a condition variable rather than std::atomic's own
// wait: the Windows build's atomic wait (mingw-w64's GCC 12) missed
// wake-ups under Wine, leaving a thread asleep with work to do (a
// two-thread ping-pong hung in 4 of 5 runs), and the lock is taken once per
// 32 KiB segment, which costs nothing measurable.
class Progress final {
public:
    uint32_t seen() const { return m_count.load(std::memory_order_acquire); }

    void advance()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_count.fetch_add(1, std::memory_order_acq_rel);
        }
        m_changed.notify_all();
    }

    /** Returns once the count differs from seen. */
    void waitPast(uint32_t seen)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [&] { return m_count.load(std::memory_order_acquire) != seen; });
    }

private:
    std::atomic<uint32_t> m_count{0};
    std::mutex m_mutex;
    std::condition_variable m_changed;
};

// The layers the first of the two encryption stages weaves; the second
// runs the others. CAST-256's 48 dependent rounds per position bound its
// chain, woven or not, so it runs alone, and the first stage weaves the
// three others. Measured on one thread each (processor time, 32 KiB
// segments): Blowfish+Twofish+CAST-128 76-89 MB/s, CAST-256 98-108 MB/s;
// against the split before, Blowfish+Twofish 113-126 MB/s and the two CAST
// ciphers 77-81 MB/s.
constexpr unsigned FIRST_GROUP = WovenCascade::kBlowfish | WovenCascade::kTwofish | WovenCascade::kCast128;

} // namespace

class Cascade::Flow {
public:
    static constexpr size_t UNKNOWN = std::numeric_limits<size_t>::max();
    static constexpr int READ = 0;

    Flow(Cascade& cascade, bool encrypting, uint8_t* ring, size_t slots)
        : m_cascade(cascade),
          m_encrypting(encrypting),
          m_ring(ring),
          m_slots(slots),
          m_sizes(slots, 0),
          m_work(encrypting ? 2 : 1),
          m_lastStage(m_work)
    {
        if (!encrypting) {
            m_boundaries.resize(slots * BOUNDARY);
            m_finished.assign(slots, 0);
            // Nothing writes the components' chaining values until the
            // threads are done with the segments.
            chainsFromComponents(m_cascade.m_ciphers, m_startChains);
        }
    }

    ~Flow() { m_startChains.wipe(); }

    /** The body is already in the ring, whole (no reading or writing). */
    void setBody(size_t size)
    {
        const size_t segments = (size + PIPELINE_STEP - 1) / PIPELINE_STEP;
        for (size_t j = 0; j < segments; ++j) {
            m_sizes[j] = std::min(PIPELINE_STEP, size - j * PIPELINE_STEP);
            keepBoundary(j);
        }
        m_total = segments;
        m_done[READ] = segments;
    }

    void setStream(ByteSource& in, const std::function<void(const uint8_t*, size_t)>& out)
    {
        m_in = &in;
        m_out = &out;
        m_lastStage = m_work + 1;
    }

    /** Runs both threads to the end; rethrows the first failure. Returns the body's length. */
    uint64_t run()
    {
        std::thread worker;
        try {
            worker = std::thread([this] { work(true); });
        } catch (const std::system_error&) {
            // No second thread to be had: this one runs every stage.
        }
        work(false);
        if (worker.joinable())
            worker.join();
        if (m_failure)
            std::rethrow_exception(m_failure);
        return m_length;
    }

    /** Whether the body's last segment ends in a partial block. */
    bool endsInPartialBlock() const
    {
        const size_t total = m_total.load();
        return total > 0 && m_sizes[(total - 1) % m_slots] % kPieceGranularity != 0;
    }

private:
    uint8_t* slot(size_t j) { return m_ring + (j % m_slots) * PIPELINE_STEP; }

    bool isWrite(int stage) const { return stage == m_work + 1; }
    // The decryption: a stage any number of threads may run at once.
    bool isShared(int stage) const { return !m_encrypting && stage == 1; }

    // The segment stage may take next, or UNKNOWN when it may not go on now.
    // Only the holder of a stage's claim moves its count; the shared stage's
    // next segment is claimed by moving m_claimed.
    size_t nextFor(int stage) const
    {
        const size_t total = m_total.load(std::memory_order_acquire);
        if (stage == READ) {
            const size_t j = m_done[READ].load(std::memory_order_acquire);
            return total == UNKNOWN && j - m_done[m_lastStage].load(std::memory_order_acquire) < m_slots ? j : UNKNOWN;
        }
        const size_t j = isShared(stage) ? m_claimed.load(std::memory_order_acquire)
                                         : m_done[stage].load(std::memory_order_acquire);
        return j < total && m_done[stage - 1].load(std::memory_order_acquire) > j ? j : UNKNOWN;
    }

    bool finished() const
    {
        const size_t total = m_total.load(std::memory_order_acquire);
        return total != UNKNOWN && m_done[m_lastStage].load(std::memory_order_acquire) >= total;
    }

    // Claims stage and runs it over one segment; false if another thread
    // claimed it first or it may not go on.
    bool tryStage(int stage)
    {
        if (isShared(stage)) {
            size_t j = nextFor(stage);
            if (j == UNKNOWN || !m_claimed.compare_exchange_strong(j, j + 1, std::memory_order_acq_rel))
                return false;
            decryptSegment(j);
            return true;
        }
        if (m_busy[stage].exchange(true, std::memory_order_acquire))
            return false;
        // Claimed; the count may have moved before the claim.
        const size_t j = nextFor(stage);
        if (j != UNKNOWN)
            runStage(stage, j);
        m_busy[stage].store(false, std::memory_order_release);
        return j != UNKNOWN;
    }

    void work(bool second)
    {
        try {
            for (;;) {
                const uint32_t seen = m_progress.seen();
                if (m_failed.load(std::memory_order_acquire) || finished())
                    return;
                bool ran = false;
                for (int stage = m_lastStage; stage >= READ && !ran; --stage) {
                    if ((second && isWrite(stage)) || nextFor(stage) == UNKNOWN)
                        continue;
                    ran = tryStage(stage);
                }
                if (ran) {
                    m_progress.advance();
                } else {
                    // Whatever the other thread finishes or lets go after
                    // `seen` was read changes m_progress, so this wait
                    // cannot miss it.
                    m_progress.waitPast(seen);
                }
            }
        } catch (...) {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (!m_failure)
                    m_failure = std::current_exception();
            }
            m_failed.store(true, std::memory_order_release);
            m_progress.advance();
        }
    }

    void runStage(int stage, size_t j)
    {
        if (stage == READ) {
            read(j);
        } else if (isWrite(stage)) {
            write(j);
        } else {
            // Encryption, in two woven groups of layers.
            const unsigned group = stage == 1 ? FIRST_GROUP : WovenCascade::kAllLayers & ~FIRST_GROUP;
            m_cascade.m_woven->encryptLayers(group, slot(j), m_sizes[j % m_slots]);
            m_done[stage].store(j + 1, std::memory_order_release);
        }
    }

    // Keeps the last 64 bytes of segment j aside for the decryption of the
    // segment after it, if there is room for one after it.
    void keepBoundary(size_t j)
    {
        if (!m_encrypting && m_sizes[j % m_slots] == PIPELINE_STEP)
            std::memcpy(m_boundaries.data() + (j % m_slots) * BOUNDARY, slot(j) + PIPELINE_STEP - BOUNDARY, BOUNDARY);
    }

    // Decrypts segment j through the four layers, then counts the stage
    // done with every segment up to the first one not yet finished.
    void decryptSegment(size_t j)
    {
        LayerChains chains;
        if (j == 0)
            chains = m_startChains;
        else
            chainsBefore(m_cascade.m_ciphers, m_boundaries.data() + ((j - 1) % m_slots) * BOUNDARY, chains);
        decryptFrom(m_cascade.m_ciphers, chains, slot(j), m_sizes[j % m_slots]);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // The segment finished last in the body leaves the components
            // its chaining values.
            if (j + 1 > m_chainsFrom) {
                chainsToComponents(chains, m_cascade.m_ciphers);
                m_chainsFrom = j + 1;
            }
            m_finished[j % m_slots] = 1;
            size_t done = m_done[1].load(std::memory_order_relaxed);
            while (m_finished[done % m_slots] && done < m_total.load(std::memory_order_acquire)) {
                m_finished[done % m_slots] = 0;
                ++done;
            }
            m_done[1].store(done, std::memory_order_release);
        }
        chains.wipe();
    }

    // Fills as many free segments from j on as lie together in the ring (at
    // most IO_BATCH) in one go. A short segment is the last; if the source
    // ends on a segment's boundary, there is no segment after it.
    void read(size_t j)
    {
        const size_t free = m_slots - (j - m_done[m_lastStage].load(std::memory_order_acquire));
        const size_t count = std::min({free, m_slots - j % m_slots, IO_BATCH});
        const size_t n = readFull(*m_in, slot(j), count * PIPELINE_STEP);
        size_t filled = n / PIPELINE_STEP;
        for (size_t i = 0; i < filled; ++i)
            m_sizes[(j + i) % m_slots] = PIPELINE_STEP;
        if (n % PIPELINE_STEP != 0)
            m_sizes[(j + filled++) % m_slots] = n % PIPELINE_STEP;
        for (size_t i = 0; i < filled; ++i)
            keepBoundary(j + i);
        if (n < count * PIPELINE_STEP)
            m_total.store(j + filled, std::memory_order_release);
        if (filled > 0)
            m_done[READ].store(j + filled, std::memory_order_release);
    }

    // Hands on as many finished segments from j on as lie together in the
    // ring (at most IO_BATCH) in one go.
    void write(size_t j)
    {
        const int stage = m_work + 1;
        const size_t ready = m_done[stage - 1].load(std::memory_order_acquire) - j;
        const size_t count = std::min({ready, m_slots - j % m_slots, IO_BATCH});
        size_t bytes = 0;
        for (size_t i = 0; i < count; ++i)
            bytes += m_sizes[(j + i) % m_slots];
        (*m_out)(slot(j), bytes);
        m_length += bytes;
        m_done[stage].store(j + count, std::memory_order_release);
    }

    Cascade& m_cascade;
    bool m_encrypting;
    uint8_t* m_ring;
    size_t m_slots;
    std::vector<size_t> m_sizes;
    int m_work;      // the number of work stages
    int m_lastStage; // the work's last stage, or writing
    ByteSource* m_in = nullptr;
    const std::function<void(const uint8_t*, size_t)>* m_out = nullptr;
    std::atomic<size_t> m_done[4] = {0, 0, 0, 0};
    std::atomic<bool> m_busy[4] = {false, false, false, false};
    std::atomic<size_t> m_total{UNKNOWN};
    Progress m_progress;
    std::atomic<bool> m_failed{false};
    std::mutex m_mutex; // the first failure; the decryption's finished segments
    std::exception_ptr m_failure;
    uint64_t m_length = 0; // moved by the writing stage only
    // Decryption only.
    LayerChains m_startChains{};       // the components' chaining values at the start
    std::vector<uint8_t> m_boundaries; // segment j's last 64 bytes at j % m_slots
    std::vector<uint8_t> m_finished;   // whether segment j is decrypted, at j % m_slots
    std::atomic<size_t> m_claimed{0};  // the next segment to decrypt
    size_t m_chainsFrom = 0;           // 1 + the segment whose chaining values the components hold
};

void Cascade::runPipeline(bool encrypting, uint8_t* data, size_t size)
{
    const size_t segments = (size + PIPELINE_STEP - 1) / PIPELINE_STEP;
    Flow flow(*this, encrypting, data, segments);
    flow.setBody(size);
    flow.run();
}

uint64_t Cascade::stream(bool encrypting, ByteSource& in, const std::function<void(const uint8_t*, size_t)>& out)
{
    if (!m_keyed)
        throw std::logic_error("vorlet::stx::Cascade used before key()");
    if (m_ended)
        throw std::logic_error("vorlet::stx::Cascade: a stream follows a piece that was not a multiple of 16 bytes");
    const auto hint = in.remainingHint();
    // Where the source's length is known, buffers no larger than it needs.
    const size_t want = hint ? static_cast<size_t>(std::min<uint64_t>(*hint, STREAM_RING)) : STREAM_RING;
    const bool pipeline = m_threads > 1 && (!hint || *hint >= PIPELINE_MIN);
    const size_t capacity = pipeline ? (want + PIPELINE_STEP - 1) / PIPELINE_STEP * PIPELINE_STEP
                                     : std::max<size_t>(PIPELINE_STEP, (want / PIPELINE_STEP + 1) * PIPELINE_STEP);
    WipedBuffer buffer(capacity);

    if (pipeline) {
        Flow flow(*this, encrypting, buffer.data(), capacity / PIPELINE_STEP);
        flow.setStream(in, out);
        const uint64_t length = flow.run();
        m_ended = flow.endsInPartialBlock();
        return length;
    }

    // One thread: fill the buffer, transform it, hand it on.
    uint64_t length = 0;
    for (;;) {
        const size_t n = readFull(in, buffer.data(), capacity);
        transform(encrypting, {buffer.data(), n});
        if (n > 0)
            out(buffer.data(), n);
        length += n;
        if (n < capacity)
            return length;
    }
}

bool checkBlocksEqual(std::span<const uint8_t, kCheckBlockSize> a, std::span<const uint8_t, kCheckBlockSize> b)
{
    // Every byte is compared whatever the earlier ones gave, so the time
    // taken says nothing about where a wrong check block differs.
    volatile uint8_t diff = 0;
    for (size_t i = 0; i < kCheckBlockSize; ++i)
        diff = static_cast<uint8_t>(diff | (a[i] ^ b[i]));
    return diff == 0;
}

} // namespace vorlet::stx
