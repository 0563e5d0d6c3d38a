// Vorlet — vorlet-cli: asking for the password on the terminal (the
// console on Windows) without echo.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>

#include "cli/password.h"

namespace vorlet::cli {

/** Longer passwords are refused. Their room is reserved at once, so a string never moves and leaves no copy of the
 * password behind in freed memory. */
inline constexpr size_t kMaxPassword = 64 * 1024;

/** The controlling terminal, or the console of the process on Windows, even when standard input is redirected. */
class Terminal final {
public:
    /** Opens it; throws Failure(kUsage, ...) when there is none. */
    Terminal();
    ~Terminal();
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    /**
     * Shows the prompt and reads one line with echo off, restoring the
     * echo afterwards (and on an interruption). Throws Failure(kFailure, ...)
     * when the input ends instead (Ctrl+D, or Ctrl+Z on Windows).
     */
    Password ask(const char* prompt);

private:
#ifdef _WIN32
    void* m_input = nullptr;
    void* m_output = nullptr;
#else
    int m_fd = -1;
#endif
};

/**
 * Reads one line from fd into password, without its line break: LF, CR LF,
 * or a lone CR. It reads a byte at a time so that nothing after the line is
 * taken from a shared descriptor (the input may follow the password on the
 * same pipe). After a CR, with lookPastCr, one more byte is read to take
 * the LF of a CR LF; any other byte is kept as password.following().
 * Without it the line ends at the CR (a file read no further, a terminal).
 * Returns false when the input ended before a line break. Throws Failure
 * naming source.
 */
bool readPasswordLine(int fd, Password& password, const std::string& source, bool lookPastCr = false);

} // namespace vorlet::cli
