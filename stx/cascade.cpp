// Vorlet — the cascade of a secure text file.
// SPDX-License-Identifier: MIT
#include "stx/cascade.h"

#include <atomic>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "crypto/bitops.h"

namespace stx {

namespace {

// One step of the two-thread pipeline. Small enough that the second thread
// starts soon and the last step, which only one thread works on, is short;
// large enough that handing a step over (an atomic store and a wake-up)
// costs nothing measurable.
constexpr size_t PIPELINE_STEP = 32 * 1024;
// Below this a piece is not worth a second thread.
constexpr size_t PIPELINE_MIN = 4 * PIPELINE_STEP;
// Decryption runs layer after layer over pieces of this size, which stay in
// the first-level cache between the layers.
constexpr size_t DECRYPT_STEP = 16 * 1024;
// The pipeline's first thread runs layers [0, ENCRYPT_SPLIT) when
// encrypting and [DECRYPT_SPLIT, 4) when decrypting; the other thread runs
// the rest. Blowfish + Twofish take about as long as CAST-128 + CAST-256.
constexpr int ENCRYPT_SPLIT = 2;
constexpr int DECRYPT_SPLIT = 2;

// One CBC block, in place: block := E(block xor cv); cv := block.
template <size_t B, class Cipher>
inline void cbcBlock(const Cipher& cipher, uint8_t* cv, uint8_t* block)
{
    for (size_t i = 0; i < B; i += 8)
        vorlet::storeLE64(cv + i, vorlet::loadLE64(cv + i) ^ vorlet::loadLE64(block + i));
    cipher.EncryptBlock(cv, cv);
    std::memcpy(block, cv, B);
}

// The final partial block of CBC, in either direction: the bytes are XORed
// with the encryption of the chaining value, which stays as it is.
template <size_t B, class Cipher>
inline void cbcTail(const Cipher& cipher, const uint8_t* cv, uint8_t* tail, size_t size)
{
    alignas(16) uint8_t pad[B];
    cipher.EncryptBlock(cv, pad);
    for (size_t i = 0; i < size; ++i)
        tail[i] ^= pad[i];
    vorlet::secureFill(pad, 0xFF);
}

// The last bytes (fewer than 16) of the body for a 64-bit cipher: a whole
// block if there are 8 or more, then the partial block.
template <class Cipher>
inline void narrowTail(const Cipher& cipher, uint8_t* cv, uint8_t* tail, size_t size)
{
    if (size >= 8) {
        cbcBlock<8>(cipher, cv, tail);
        tail += 8;
        size -= 8;
    }
    if (size > 0)
        cbcTail<8>(cipher, cv, tail, size);
}

// The components take 32-bit counts; the pieces handed to them here are
// never larger than one pipeline or decryption step.
template <class Cipher>
inline void decryptCbc(Cipher& cipher, uint8_t* data, size_t size)
{
    cipher.DecryptCBC(data, data, static_cast<int32_t>(size));
}

} // namespace

Cascade::Cascade(Ciphers& ciphers)
    : m_ciphers(ciphers), m_threads(std::thread::hardware_concurrency() >= 2 ? 2 : 1)
{
    vorlet::secureFill(m_cvBf, 0xFF);
    vorlet::secureFill(m_cvTf, 0xFF);
    vorlet::secureFill(m_cvC1, 0xFF);
    vorlet::secureFill(m_cvC2, 0xFF);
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
    vorlet::secureFill(m_cvBf, 0xFF);
    vorlet::secureFill(m_cvTf, 0xFF);
    vorlet::secureFill(m_cvC1, 0xFF);
    vorlet::secureFill(m_cvC2, 0xFF);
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
    alignas(16) uint8_t keyBuffer[kCheckBlockSize];
    alignas(16) uint8_t cast128Key[16];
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
    } catch (...) {
        vorlet::secureFill(keyBuffer, 0xFF);
        vorlet::secureFill(cast128Key, 0xFF);
        sha.Wipe();
        wipe();
        throw;
    }
    std::memcpy(checkBlock.data(), keyBuffer, kCheckBlockSize);
    vorlet::secureFill(keyBuffer, 0xFF);

    // After the Resets every chaining value is the component's IV.
    std::memcpy(m_cvBf, m_ciphers.bf.CV().data(), sizeof m_cvBf);
    std::memcpy(m_cvTf, m_ciphers.tf.CV().data(), sizeof m_cvTf);
    std::memcpy(m_cvC1, m_ciphers.c1.CV().data(), sizeof m_cvC1);
    std::memcpy(m_cvC2, m_ciphers.c2.CV().data(), sizeof m_cvC2);
    m_keyed = true;
}

void Cascade::checkPiece(size_t size)
{
    if (!m_keyed)
        throw std::logic_error("stx::Cascade used before key()");
    if (size == 0)
        return;
    if (m_ended)
        throw std::logic_error("stx::Cascade: a piece follows a piece that was not a multiple of 16 bytes");
    if (size % kPieceGranularity != 0)
        m_ended = true;
}

void Cascade::encrypt(std::span<uint8_t> piece)
{
    checkPiece(piece.size());
    if (piece.empty())
        return;
    if (m_threads > 1 && piece.size() >= PIPELINE_MIN)
        runPipeline(true, piece.data(), piece.size());
    else
        encryptLayers(BF, C2 + 1, piece.data(), piece.size());
}

void Cascade::decrypt(std::span<uint8_t> piece)
{
    checkPiece(piece.size());
    if (piece.empty())
        return;
    if (m_threads > 1 && piece.size() >= PIPELINE_MIN)
        runPipeline(false, piece.data(), piece.size());
    else
        decryptLayers(BF, C2 + 1, piece.data(), piece.size());
}

// One 16-byte unit of one layer: two blocks of the 64-bit ciphers, one of
// the 128-bit ones.
inline void Cascade::encryptUnit(int layer, uint8_t* unit)
{
    switch (layer) {
    case BF:
        cbcBlock<8>(m_ciphers.bf, m_cvBf, unit);
        cbcBlock<8>(m_ciphers.bf, m_cvBf, unit + 8);
        break;
    case TF:
        cbcBlock<16>(m_ciphers.tf, m_cvTf, unit);
        break;
    case C1:
        cbcBlock<8>(m_ciphers.c1, m_cvC1, unit);
        cbcBlock<8>(m_ciphers.c1, m_cvC1, unit + 8);
        break;
    default:
        cbcBlock<16>(m_ciphers.c2, m_cvC2, unit);
        break;
    }
}

// The last bytes (fewer than 16) of the body for one layer.
void Cascade::encryptTail(int layer, uint8_t* tail, size_t size)
{
    switch (layer) {
    case BF:
        narrowTail(m_ciphers.bf, m_cvBf, tail, size);
        break;
    case TF:
        cbcTail<16>(m_ciphers.tf, m_cvTf, tail, size);
        break;
    case C1:
        narrowTail(m_ciphers.c1, m_cvC1, tail, size);
        break;
    default:
        cbcTail<16>(m_ciphers.c2, m_cvC2, tail, size);
        break;
    }
}

// Layers [first, last) over size bytes as a skewed pipeline: in step s,
// layer first+j works on unit s-j. The units of one step depend only on
// the previous step, so the processor overlaps their block transforms.
void Cascade::encryptLayers(int first, int last, uint8_t* data, size_t size)
{
    const size_t units = size / kPieceGranularity;
    const size_t layers = static_cast<size_t>(last - first);
    for (size_t step = 0; step < units + layers - 1; ++step) {
        for (size_t j = 0; j < layers; ++j) {
            if (step >= j && step - j < units)
                encryptUnit(first + static_cast<int>(j), data + (step - j) * kPieceGranularity);
        }
    }
    const size_t rest = size % kPieceGranularity;
    if (rest != 0) {
        for (int layer = first; layer < last; ++layer)
            encryptTail(layer, data + units * kPieceGranularity, rest);
    }
}

// Layers last-1 down to first, each over a cache-sized step before the
// next. CBC decryption of different blocks is independent, and each
// component's DecryptCBC already decrypts several blocks at once.
void Cascade::decryptLayers(int first, int last, uint8_t* data, size_t size)
{
    for (size_t offset = 0; offset < size; offset += DECRYPT_STEP) {
        const size_t n = std::min(DECRYPT_STEP, size - offset);
        uint8_t* p = data + offset;
        for (int layer = last - 1; layer >= first; --layer) {
            switch (layer) {
            case C2:
                decryptCbc(m_ciphers.c2, p, n);
                break;
            case C1:
                decryptCbc(m_ciphers.c1, p, n);
                break;
            case TF:
                decryptCbc(m_ciphers.tf, p, n);
                break;
            default:
                decryptCbc(m_ciphers.bf, p, n);
                break;
            }
        }
    }
}

// Two threads, each with its own layers and therefore its own components
// and chaining values: the worker runs the first layers over step i while
// the calling thread runs the others over step i-1. Every step but the last
// is a multiple of 16 bytes, so the result is that of one thread.
void Cascade::runPipeline(bool encrypting, uint8_t* data, size_t size)
{
    const auto steps = static_cast<uint32_t>((size + PIPELINE_STEP - 1) / PIPELINE_STEP);
    auto stepSize = [&](uint32_t i) { return std::min(PIPELINE_STEP, size - size_t(i) * PIPELINE_STEP); };
    std::atomic<uint32_t> done{0};

    auto firstStage = [&] {
        for (uint32_t i = 0; i < steps; ++i) {
            uint8_t* p = data + size_t(i) * PIPELINE_STEP;
            if (encrypting)
                encryptLayers(BF, ENCRYPT_SPLIT, p, stepSize(i));
            else
                decryptLayers(DECRYPT_SPLIT, C2 + 1, p, stepSize(i));
            done.store(i + 1, std::memory_order_release);
            done.notify_one();
        }
    };

    std::thread worker;
    try {
        worker = std::thread(firstStage);
    } catch (const std::system_error&) {
        // No second thread to be had: the same work on this one.
        if (encrypting)
            encryptLayers(BF, C2 + 1, data, size);
        else
            decryptLayers(BF, C2 + 1, data, size);
        return;
    }
    for (uint32_t i = 0; i < steps; ++i) {
        uint32_t seen;
        while ((seen = done.load(std::memory_order_acquire)) <= i)
            done.wait(seen, std::memory_order_acquire);
        uint8_t* p = data + size_t(i) * PIPELINE_STEP;
        if (encrypting)
            encryptLayers(ENCRYPT_SPLIT, C2 + 1, p, stepSize(i));
        else
            decryptLayers(BF, DECRYPT_SPLIT, p, stepSize(i));
    }
    worker.join();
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

} // namespace stx
