// Vorlet — vorlet-cli: the standard streams. Data passes through them as
// bytes; messages are UTF-8 text, which a Windows console is given as
// UTF-16 so that names in any script show as they are.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string_view>

namespace vorlet::cli {

/** The C runtime descriptors of standard input and output. */
inline constexpr int kStdinFd = 0;
inline constexpr int kStdoutFd = 1;

/** Puts standard input, output and error in binary mode (Windows; nothing to do elsewhere). */
void prepareStandardStreams();

/** Writes a message to standard error. */
void printError(std::string_view text);

/** Writes text to standard output, flushed; false when it could not be written. */
bool printOutput(std::string_view text);

/** Whether descriptor fd is open (a C runtime descriptor with a handle behind it on Windows). */
bool descriptorIsOpen(int fd);

/** Whether standard output is a terminal (a console on Windows). */
bool standardOutputIsTerminal();
/** Whether standard error is a terminal (a console on Windows). */
bool standardErrorIsTerminal();
/** The width of the terminal on standard error in columns; 0 when it does not say. */
size_t standardErrorColumns();

} // namespace vorlet::cli
