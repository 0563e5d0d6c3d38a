// Vorlet — secure text files as streams: the writer and the reader over any
// byte source and sink, used by the editor's file routines and by
// vorlet-cli alike.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "stx/cascade.h"
#include "stx/fileio.h"
#include "stx/stxbase.h"

namespace vorlet::stx {

/**
 * Writes a secure text to out: the check block of password (its bytes as
 * they are), then everything plaintext gives, encrypted. Memory stays
 * bounded whatever the length. With processEvents, the body is written in
 * chunks of 8192 bytes and processEvents runs after each one, and once more
 * after a last, empty pass when the length is a multiple of 8192. The
 * components are wiped on every path. Returns the plaintext's length.
 */
uint64_t writeSecureText(std::string_view password, ByteSource& plaintext, ByteSink& out, Ciphers& ciphers,
                         TDCP_sha1& sha, const ProcessEvents& processEvents = {});

/**
 * A save whose new file did not read back as the text meant for it: its
 * check block did not take the password, or its body decrypted to another
 * length or other bytes. what() says which.
 */
class VerificationError : public vorlet::Error {
public:
    using vorlet::Error::Error;
};

inline constexpr size_t kPlaintextDigestSize = 20;

/** A source that passes another one's bytes on and keeps a SHA-1 digest of them (in secret memory). */
class DigestingSource final : public ByteSource {
public:
    explicit DigestingSource(ByteSource& in);
    ~DigestingSource() override;
    size_t read(uint8_t* buffer, size_t max) override;
    std::optional<uint64_t> remainingHint() const override { return m_in.remainingHint(); }

    /** Ends the digest of everything read so far and gives it with the length read. */
    void finish(uint8_t (&digest)[kPlaintextDigestSize], uint64_t& length);

private:
    ByteSource& m_in;
    Secret<TDCP_sha1> m_sha;
    uint64_t m_length = 0;
};

/**
 * Reads back the secure text on fd (from its start) and checks that the
 * password opens it and that its body is exactly plaintext. Throws
 * VerificationError when it is not, IoError when it cannot be read. The
 * decrypted bytes never leave wiped buffers.
 */
void verifySecureText(int fd, const SecretString& password, std::string_view plaintext);

/** The same against the digest and length of a plaintext no longer at hand (DigestingSource). */
void verifySecureText(int fd, const SecretString& password, const uint8_t (&digest)[kPlaintextDigestSize],
                      uint64_t length);

/** Reads a secure text: first the check block, then the body. */
class SecureTextReader {
public:
    SecureTextReader(ByteSource& in, Ciphers& ciphers, TDCP_sha1& sha);
    ~SecureTextReader();
    SecureTextReader(const SecureTextReader&) = delete;
    SecureTextReader& operator=(const SecureTextReader&) = delete;

    /**
     * Reads exactly the 32 bytes of the check block (IoError 100, "Read
     * beyond end of file", when the source ends first) and tries each
     * password against it. Returns the index of the first that matches, or
     * -1, after which the components are wiped. Reads nothing more.
     */
    int open(std::span<const SecretString> passwords);

    /**
     * Decrypts the rest of the source and passes it to sink piece by piece,
     * in order; returns the body's length. Wipes the components at the end,
     * also when an error ends it.
     */
    uint64_t readBody(const std::function<void(std::span<const uint8_t>)>& sink);

private:
    ByteSource& m_in;
    TDCP_sha1& m_sha;
    Cascade m_cascade;
    bool m_open = false;
};

} // namespace vorlet::stx
