// Vorlet — vorlet-cli: the password on the controlling terminal (POSIX).
// SPDX-License-Identifier: MIT
#include "cli/terminal.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>

#include "cli/cleanup.h"
#include "stx/fileio.h"

namespace vorlet::cli {

Terminal::Terminal() : m_fd(::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC))
{
    if (m_fd < 0)
        throw Failure(kUsage, "no terminal to ask for the password on: give --password-file or --password-fd");
}

Terminal::~Terminal()
{
    ::close(m_fd);
}

Password Terminal::ask(const char* prompt)
{
    termios saved{};
    if (::tcgetattr(m_fd, &saved) != 0)
        throw Failure(kFailure,
                      "cannot use the terminal: " + vorlet::stx::systemErrorText(vorlet::stx::lastSystemError()));
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    quiet.c_lflag |= ECHONL;
    rememberTerminal(m_fd, saved);
    // Echo off before the prompt shows, so that nothing typed in answer to
    // it is echoed or thrown away by the switch.
    ::tcsetattr(m_fd, TCSAFLUSH, &quiet);
    Password password;
    bool complete = false;
    try {
        vorlet::stx::FdSink(m_fd).write(reinterpret_cast<const uint8_t*>(prompt), std::strlen(prompt));
        complete = readPasswordLine(m_fd, password, "the terminal");
    } catch (...) {
        ::tcsetattr(m_fd, TCSANOW, &saved);
        forgetTerminal();
        throw;
    }
    ::tcsetattr(m_fd, TCSANOW, &saved);
    forgetTerminal();
    if (!complete) {
        // End of input (Ctrl-D) instead of Enter: the user gave up.
        vorlet::stx::FdSink(m_fd).write(reinterpret_cast<const uint8_t*>("\n"), 1);
        throw Failure(kFailure, "no password entered");
    }
    return password;
}

} // namespace vorlet::cli
