// Vorlet — vorlet-cli: what an interruption (a signal, or Ctrl+C on a
// Windows console) must undo before the program ends: the terminal's echo,
// switched off for a password, and a half-written temporary file.
// SPDX-License-Identifier: MIT
#pragma once

// No <windows.h> in the headers: its macros (RotateLeft32, min, ...) clash
// with the core's names; the Windows units include it after everything else.
#ifndef _WIN32
#include <signal.h>
#include <termios.h>
#endif

#include <string>

namespace vorlet::cli {

/**
 * POSIX: installs the handlers of SIGINT, SIGTERM, SIGHUP and SIGQUIT, and
 * ignores SIGPIPE and SIGXFSZ (a closed pipe or a file-size limit is then a
 * write error). Windows: installs a console control handler (Ctrl+C,
 * Ctrl+Break, the console closing), which then lets the program end as the
 * system ends it.
 */
void installInterruptHandlers();

/** Remembers the terminal settings to restore on an interruption; forgetTerminal() when they are restored. */
#ifdef _WIN32
void rememberConsoleMode(void* input, unsigned long mode); // a console HANDLE and its mode (DWORD)
#else
void rememberTerminal(int fd, const termios& settings);
#endif
void forgetTerminal();

/** Remembers the temporary file (a UTF-8 path) to remove on an interruption; forgetTemporaryFile() before it is renamed
 * or removed. */
void rememberTemporaryFile(const std::string& path);
void forgetTemporaryFile();

/**
 * Holds back interruptions while it lives (around the final rename): a
 * signal is delivered afterwards; a console control event waits for it on
 * the thread the system runs the handler on.
 */
class InterruptBlock {
public:
    InterruptBlock();
    ~InterruptBlock();
    InterruptBlock(const InterruptBlock&) = delete;
    InterruptBlock& operator=(const InterruptBlock&) = delete;

private:
#ifndef _WIN32
    sigset_t m_previous;
#endif
};

} // namespace vorlet::cli
