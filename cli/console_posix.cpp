// Vorlet — vorlet-cli: the standard streams (POSIX).
// SPDX-License-Identifier: MIT
#include "cli/console.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>

namespace vorlet::cli {

// POSIX streams do not translate line ends, so unlike Windows there is no text mode to turn off.
void prepareStandardStreams()
{
}

void printError(std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stderr);
}

bool printOutput(std::string_view text)
{
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
}

bool descriptorIsOpen(int fd)
{
    // F_GETFD returns -1 only for a descriptor that is not open; the flags it returns are not
    // used.
    return ::fcntl(fd, F_GETFD) != -1;
}

bool standardOutputIsTerminal()
{
    return ::isatty(kStdoutFd) == 1;
}

bool standardErrorIsTerminal()
{
    return ::isatty(STDERR_FILENO) == 1;
}

size_t standardErrorColumns()
{
    winsize size{};
    // The call fails when standard error is a file or pipe rather than a terminal, which gives 0.
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0)
        return 0;
    return size.ws_col;
}

} // namespace vorlet::cli
