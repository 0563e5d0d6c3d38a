// Vorlet — vorlet-cli: what a signal must undo before the program ends: the
// terminal's echo, switched off for a password, and a half-written
// temporary file.
// SPDX-License-Identifier: MIT
#pragma once

#include <termios.h>

#include <string>

namespace cli {

/**
 * Installs the handlers of SIGINT, SIGTERM, SIGHUP and SIGQUIT, and ignores
 * SIGPIPE and SIGXFSZ (a closed pipe or a file-size limit is then a write
 * error).
 */
void installSignalHandlers();

/** Remembers the terminal settings to restore on a signal; forgetTerminal() when they are restored. */
void rememberTerminal(int fd, const termios& settings);
void forgetTerminal();

/** Remembers the temporary file to remove on a signal; forgetTemporaryFile() before it is renamed or removed. */
void rememberTemporaryFile(const std::string& path);
void forgetTemporaryFile();

/** Holds back the signals above while it lives (around the final rename), delivering them afterwards. */
class SignalBlock {
public:
    SignalBlock();
    ~SignalBlock();
    SignalBlock(const SignalBlock&) = delete;
    SignalBlock& operator=(const SignalBlock&) = delete;

private:
    sigset_t m_previous;
};

} // namespace cli
