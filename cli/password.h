// Vorlet — vorlet-cli: reading the password, from a file, a descriptor or
// the terminal without echo, never from the command line.
// SPDX-License-Identifier: MIT
#pragma once

#include <string>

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

private:
    vorlet::stx::SecretString m_bytes = vorlet::stx::secretString(); // secret memory from the first byte
};

/**
 * The password as the options say: the first line of --password-file or of
 * --password-fd without its line break (LF or CR LF), or typed on the
 * terminal without echo, twice when confirm is set (two different entries
 * are refused). A file or descriptor that ends before giving a byte has no
 * first line: that is a failure, not the empty password; a FIFO is waited
 * for. Throws Failure: kUsage when there is no option and no terminal,
 * kFailure when the password cannot be read.
 */
Password readPassword(const Options& options, bool confirm);

} // namespace vorlet::cli
