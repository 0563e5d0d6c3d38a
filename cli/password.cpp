// Vorlet — vorlet-cli: reading the password.
// SPDX-License-Identifier: MIT
#include "cli/password.h"

#include "cli/files.h"
#include "cli/terminal.h"
#include "crypto/bitops.h"
#include "stx/fileio.h"
#include "stx/securetextfile.h"

namespace vorlet::cli {

namespace {

// A source that ends before it has given a single byte gives no password at
// all: an exhausted descriptor, a program behind a pipe that failed. Taking
// that for the empty password would encrypt under a password anyone knows.
constexpr const char* NO_LINE = "it ended before its first line (an empty password is an empty line)";

void wipe(vorlet::stx::SecretString& s)
{
    vorlet::secureFill(s.data(), 0, s.capacity());
    s.clear();
}

Password fromFile(const std::string& path)
{
    const std::string source = "\"" + path + "\"";
    // Opened as any reader opens it: a FIFO waits here for its writer, where
    // an open that does not wait would read its end at once.
    const int fd = vorlet::stx::openForReadingAndWait(path);
    if (fd < 0)
        throw Failure(kFailure,
                      "cannot open the password file " + source + ": " +
                          vorlet::stx::systemErrorText(vorlet::stx::lastSystemError()));
    Password password;
    try {
        vorlet::stx::FileInfo info;
        if (vorlet::stx::describeFile(fd, info) == 0 && info.directory)
            throw Failure(kFailure,
                          "cannot read the password file " + source + ": " +
                              vorlet::stx::systemErrorText(kIsDirectoryError));
        if (!readPasswordLine(fd, password, source) && password.bytes().empty())
            throw Failure(kFailure, "cannot read the password file " + source + ": " + NO_LINE);
    } catch (...) {
        vorlet::stx::closeFile(fd);
        throw;
    }
    vorlet::stx::closeFile(fd);
    return password;
}

Password fromDescriptor(int fd)
{
    Password password;
    const std::string source = "descriptor " + std::to_string(fd);
    if (!readPasswordLine(fd, password, source) && password.bytes().empty())
        throw Failure(kFailure, "cannot read the password from " + source + ": " + NO_LINE);
    return password;
}

Password fromTerminal(bool confirm)
{
    Terminal terminal;
    Password first = terminal.ask("Password: ");
    if (confirm) {
        Password second = terminal.ask("Repeat password: ");
        if (first.bytes() != second.bytes())
            throw Failure(kFailure, "the two passwords differ; nothing was written");
    }
    return first;
}

} // namespace

bool readPasswordLine(int fd, Password& password, const std::string& source)
{
    vorlet::stx::SecretString& line = password.bytes();
    line.reserve(kMaxPassword);
    vorlet::stx::FdSource input(fd);
    for (;;) {
        uint8_t c = 0;
        size_t n = 0;
        try {
            n = input.read(&c, 1);
        } catch (const vorlet::stx::IoError& e) {
            throw Failure(kFailure, "cannot read the password from " + source + ": " + reasonOf(e));
        }
        if (n == 0)
            return false;
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            return true;
        }
        if (line.size() == kMaxPassword)
            throw Failure(kFailure,
                          "the password in " + source + " is longer than " + std::to_string(kMaxPassword) + " bytes");
        line.push_back(static_cast<char>(c));
        c = 0;
    }
}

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

} // namespace vorlet::cli
