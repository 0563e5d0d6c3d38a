// Vorlet — vorlet-cli: reading the password, from a file, a descriptor or
// the terminal without echo, never from the command line.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cli/options.h"
#include "stx/securememory.h"

namespace vorlet::cli {

/** A password's bytes, in secret memory, wiped when they go. */
class Password {
public:
    Password() = default;
    ~Password();
    Password(const Password&) = delete;
    Password& operator=(const Password&) = delete;
    Password(Password&& other) noexcept;
    Password& operator=(Password&& other) noexcept;

    const vorlet::stx::SecretString& bytes() const { return m_bytes; }
    vorlet::stx::SecretString& bytes() { return m_bytes; }

    /**
     * The byte read from a descriptor after a lone CR to see whether an LF
     * followed: it is no part of the password, but the first byte of what
     * follows on the descriptor (the input, when both share it).
     */
    std::optional<uint8_t> following() const { return m_following; }
    void setFollowing(uint8_t byte) { m_following = byte; }

private:
    vorlet::stx::SecretString m_bytes = vorlet::stx::secretString(); // secret memory from the first byte
    std::optional<uint8_t> m_following;
};

class Input;

/**
 * Refuses, as a usage error, a --password-fd descriptor that is not open.
 * Runs before any file is opened: a descriptor that the program opened
 * itself (the input, say) would otherwise be read for the password.
 */
void checkPasswordDescriptor(const Options& options);

/**
 * The password that the options name, read before the input is opened: the
 * first line of --password-file (standard input for "-") or of
 * --password-fd, without its line break (LF, CR LF or a lone CR). None when
 * there is neither option, and the password is to be typed (askPassword()).
 * A file or descriptor that ends before giving a byte has no first line:
 * that is a failure, not the empty password; a FIFO is waited for. Throws
 * Failure(kFailure, ...) when the password cannot be read.
 */
std::optional<Password> readGivenPassword(const Options& options);

/**
 * The password typed on the terminal without echo, twice when confirm is set
 * (two different entries are refused). Throws Failure: kUsage when there is
 * no terminal, kFailure when no password was entered.
 */
Password askPassword(bool confirm);

/**
 * The password given, or else typed; what a descriptor gave after the
 * password's line goes back to input when the input is that descriptor.
 */
Password passwordFor(std::optional<Password> given, const Options& options, Input& input, bool confirm);

#ifdef VORLET_PASSWORD_STRENGTH
/**
 * What encrypt says of a password typed at the terminal: how long offline
 * guessing would take ("vorlet-cli: offline guessing: about 3 hours"), and a
 * warning on a line of its own when that is less than a day.
 */
std::string strengthReport(std::string_view password);
#endif

} // namespace vorlet::cli
