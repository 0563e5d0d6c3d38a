// Vorlet — secure text files as streams.
// SPDX-License-Identifier: MIT
#include "stx/securetextstream.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "crypto/bitops.h"
#include "stx/wipedbuffer.h"

namespace vorlet::stx {

namespace {

// The body passes through one buffer of at most this size: a multiple of the
// 8192-byte chunk and of both block sizes, large enough for the two-thread
// pipeline to run at full speed, small enough to keep memory low.
constexpr size_t WORK_BUFFER = 4 * 1024 * 1024;
constexpr size_t MIN_WORK_BUFFER = 16 * 1024;

// The size of the work buffer: no larger than the source needs, where the
// source knows its length, rounded up to whole chunks with room to spare so
// that a single read meets the end: a short text costs no 4 MiB.
size_t workBufferSize(const ByteSource& source)
{
    if (const auto hint = source.remainingHint(); hint && *hint < WORK_BUFFER)
        return std::max<size_t>(MIN_WORK_BUFFER, (static_cast<size_t>(*hint) / kChunkSize + 1) * kChunkSize);
    return WORK_BUFFER;
}

} // namespace

uint64_t writeSecureText(std::string_view password, ByteSource& plaintext, ByteSink& out, Ciphers& ciphers,
                         TDCP_sha1& sha, const ProcessEvents& processEvents)
{
    Cascade cascade(ciphers); // wipes the components when it goes, on every path
    alignas(16) uint8_t checkBlock[kCheckBlockSize];
    cascade.key(password, sha, checkBlock);
    out.write(checkBlock, kCheckBlockSize);

    if (!processEvents) {
        const uint64_t total = cascade.encryptStream(plaintext,
                                                     [&](const uint8_t* data, size_t size) { out.write(data, size); });
        cascade.wipe();
        return total;
    }

    // For the editor: chunk by chunk, with its events after each.
    WipedBuffer buffer(workBufferSize(plaintext));
    uint64_t total = 0;
    for (;;) {
        const size_t n = readFull(plaintext, buffer.data(), buffer.size());
        cascade.encrypt({buffer.data(), n});
        for (size_t offset = 0; offset < n; offset += kChunkSize) {
            const size_t chunk = std::min<size_t>(kChunkSize, n - offset);
            out.write(buffer.data() + offset, chunk);
            processEvents();
        }
        total += n;
        if (n < buffer.size())
            break;
    }
    // A body whose length is a multiple of the chunk ends with an empty pass.
    if (total % kChunkSize == 0)
        processEvents();
    cascade.wipe();
    return total;
}

DigestingSource::DigestingSource(ByteSource& in) : m_in(in), m_sha(nullptr)
{
    m_sha->Init();
}

DigestingSource::~DigestingSource()
{
    m_sha->Wipe();
}

size_t DigestingSource::read(uint8_t* buffer, size_t max)
{
    const size_t n = m_in.read(buffer, std::min<size_t>(max, std::numeric_limits<int32_t>::max() & ~size_t(63)));
    if (n > 0)
        m_sha->Update(buffer, static_cast<int32_t>(n));
    m_length += n;
    return n;
}

void DigestingSource::finish(uint8_t (&digest)[kPlaintextDigestSize], uint64_t& length)
{
    m_sha->Final(digest);
    length = m_length;
}

namespace {

constexpr const char* NOT_THE_PASSWORD = "the new file's check block does not take the password it was written under";

// Decrypts the secure text on fd under password and hands its body to
// check piece by piece, in order.
void readBack(int fd, const SecretString& password, const std::function<void(std::span<const uint8_t>)>& check)
{
    FdSource source(fd);
    CipherSet k;
    SecureTextReader reader(source, k.ciphers, k.sha);
    int match = -1;
    try {
        match = reader.open({&password, 1});
    } catch (const IoError& e) {
        if (e.code() == 100)
            throw VerificationError("the new file ends inside its check block");
        throw;
    }
    if (match != 0)
        throw VerificationError(NOT_THE_PASSWORD);
    reader.readBody(check);
}

[[noreturn]] void throwOtherText()
{
    throw VerificationError("the new file's text differs from the text being saved");
}

} // namespace

void verifySecureText(int fd, const SecretString& password, std::string_view plaintext)
{
    uint64_t offset = 0;
    readBack(fd, password, [&](std::span<const uint8_t> piece) {
        if (piece.size() > plaintext.size() - offset ||
            std::memcmp(piece.data(), plaintext.data() + offset, piece.size()) != 0)
            throwOtherText();
        offset += piece.size();
    });
    if (offset != plaintext.size())
        throwOtherText();
}

void verifySecureText(int fd, const SecretString& password, const uint8_t (&digest)[kPlaintextDigestSize],
                      uint64_t length)
{
    Secret<TDCP_sha1> sha(nullptr);
    sha->Init();
    uint64_t total = 0;
    try {
        readBack(fd, password, [&](std::span<const uint8_t> piece) {
            // The pieces are at most the reader's buffer: far below 2 GiB.
            sha->Update(piece.data(), static_cast<int32_t>(piece.size()));
            total += piece.size();
        });
    } catch (...) {
        sha->Wipe();
        throw;
    }
    uint8_t got[kPlaintextDigestSize];
    sha->Final(got);
    const bool same = total == length && std::memcmp(got, digest, sizeof got) == 0;
    vorlet::secureFill(got, 0);
    if (!same)
        throwOtherText();
}

SecureTextReader::SecureTextReader(ByteSource& in, Ciphers& ciphers, TDCP_sha1& sha)
    : m_in(in), m_sha(sha), m_cascade(ciphers)
{
}

SecureTextReader::~SecureTextReader() = default;

int SecureTextReader::open(std::span<const SecretString> passwords)
{
    alignas(16) uint8_t stored[kCheckBlockSize];
    // Exactly 32 bytes: a stream that never ends is still judged by its
    // first 32 bytes alone.
    if (readFull(m_in, stored, kCheckBlockSize) != kCheckBlockSize)
        throw IoError(100);
    alignas(16) uint8_t expected[kCheckBlockSize];
    for (size_t i = 0; i < passwords.size(); ++i) {
        m_cascade.key(std::string_view(passwords[i]), m_sha, expected);
        if (checkBlocksEqual(expected, stored)) {
            m_open = true;
            return static_cast<int>(i);
        }
        m_cascade.wipe();
    }
    return -1;
}

uint64_t SecureTextReader::readBody(const std::function<void(std::span<const uint8_t>)>& sink)
{
    if (!m_open)
        throw std::logic_error("vorlet::stx::SecureTextReader::readBody before a password matched");
    m_open = false;
    uint64_t total = 0;
    try {
        total = m_cascade.decryptStream(m_in, [&](const uint8_t* data, size_t size) { sink({data, size}); });
    } catch (...) {
        m_cascade.wipe();
        throw;
    }
    m_cascade.wipe();
    return total;
}

} // namespace vorlet::stx
