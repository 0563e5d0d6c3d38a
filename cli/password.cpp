// Vorlet — vorlet-cli: reading the password.
// SPDX-License-Identifier: MIT
#include "cli/password.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cli/cleanup.h"
#include "crypto/bitops.h"
#include "stx/fileio.h"

namespace cli {

namespace {

// Longer lines are refused. The room is reserved at once, so the string
// never moves and leaves no copy of the password behind in freed memory.
constexpr size_t MAX_PASSWORD = 64 * 1024;

void wipe(std::string& s)
{
    vorlet::secureFill(s.data(), 0, s.capacity());
    s.clear();
}

// Reads one line, a byte at a time so that nothing after it is taken from a
// shared descriptor (the input may follow the password on the same pipe).
// Returns false when the input ended before a line break.
bool readLine(int fd, Password& password, const std::string& source)
{
    std::string& line = password.bytes();
    line.reserve(MAX_PASSWORD);
    for (;;) {
        char c;
        const ssize_t n = ::read(fd, &c, 1);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw Failure(kFailure, "cannot read the password from " + source + ": " + std::strerror(errno));
        }
        if (n == 0)
            return false;
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            return true;
        }
        if (line.size() == MAX_PASSWORD)
            throw Failure(kFailure, "the password in " + source + " is longer than " + std::to_string(MAX_PASSWORD) +
                                        " bytes");
        line.push_back(c);
        c = 0;
    }
}

Password fromFile(const std::string& path)
{
    const std::string source = "\"" + path + "\"";
    const int fd = stx::openForReading(path);
    if (fd < 0)
        throw Failure(kFailure, "cannot open the password file " + source + ": " + std::strerror(errno));
    Password password;
    struct stat st {};
    try {
        if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode))
            throw Failure(kFailure, "cannot read the password file " + source + ": " + std::strerror(EISDIR));
        readLine(fd, password, source);
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
    return password;
}

Password fromDescriptor(int fd)
{
    Password password;
    readLine(fd, password, "descriptor " + std::to_string(fd));
    return password;
}

// Asks on the controlling terminal, with echo off for the answer.
Password ask(int tty, const char* prompt)
{
    termios saved{};
    if (::tcgetattr(tty, &saved) != 0)
        throw Failure(kFailure, std::string("cannot use the terminal: ") + std::strerror(errno));
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    quiet.c_lflag |= ECHONL;
    rememberTerminal(tty, saved);
    // Echo off before the prompt shows, so that nothing typed in answer to
    // it is echoed or thrown away by the switch.
    ::tcsetattr(tty, TCSAFLUSH, &quiet);
    Password password;
    bool complete = false;
    try {
        stx::FdSink(tty).write(reinterpret_cast<const uint8_t*>(prompt), std::strlen(prompt));
        complete = readLine(tty, password, "the terminal");
    } catch (...) {
        ::tcsetattr(tty, TCSANOW, &saved);
        forgetTerminal();
        throw;
    }
    ::tcsetattr(tty, TCSANOW, &saved);
    forgetTerminal();
    if (!complete) {
        // End of input (Ctrl-D) instead of Enter: the user gave up.
        stx::FdSink(tty).write(reinterpret_cast<const uint8_t*>("\n"), 1);
        throw Failure(kFailure, "no password entered");
    }
    return password;
}

Password fromTerminal(bool confirm)
{
    const int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty < 0)
        throw Failure(kUsage, "no terminal to ask for the password on: give --password-file or --password-fd");
    try {
        Password first = ask(tty, "Password: ");
        if (confirm) {
            Password second = ask(tty, "Repeat password: ");
            if (first.bytes() != second.bytes())
                throw Failure(kFailure, "the two passwords differ; nothing was written");
        }
        ::close(tty);
        return first;
    } catch (...) {
        ::close(tty);
        throw;
    }
}

} // namespace

Password::~Password()
{
    wipe(m_bytes);
}

Password::Password(Password&& other) noexcept : m_bytes(std::move(other.m_bytes))
{
    // A moved-from string of this size hands its buffer over; nothing to wipe.
    other.m_bytes.clear();
}

Password& Password::operator=(Password&& other) noexcept
{
    if (this != &other) {
        wipe(m_bytes);
        m_bytes = std::move(other.m_bytes);
        other.m_bytes.clear();
    }
    return *this;
}

Password readPassword(const Options& options, bool confirm)
{
    if (options.passwordFile)
        return fromFile(*options.passwordFile);
    if (options.passwordFd)
        return fromDescriptor(*options.passwordFd);
    return fromTerminal(confirm);
}

} // namespace cli
