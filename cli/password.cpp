// Vorlet — vorlet-cli: reading the password.
// SPDX-License-Identifier: MIT
#include "cli/password.h"

#include "cli/console.h"
#include "cli/files.h"
#include "cli/quote.h"
#include "cli/terminal.h"
#include "crypto/bitops.h"
#ifdef VORLET_PASSWORD_STRENGTH
#include "editor/passwordstrength.h"
#endif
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
    const std::string source = quoted(path);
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

// The first line of a descriptor; what follows stays there, for whoever
// reads on (a lone CR's next byte is handed on in the password).
Password fromDescriptor(int fd, const std::string& source, bool lookPastCr)
{
    Password password;
    if (!readPasswordLine(fd, password, source, lookPastCr) && password.bytes().empty())
        throw Failure(kFailure, "cannot read the password from " + source + ": " + NO_LINE);
    return password;
}

} // namespace

bool readPasswordLine(int fd, Password& password, const std::string& source, bool lookPastCr)
{
    vorlet::stx::SecretString& line = password.bytes();
    line.reserve(kMaxPassword);
    vorlet::stx::FdSource input(fd);
    const auto next = [&](uint8_t& c) {
        try {
            return input.read(&c, 1) == 1;
        } catch (const vorlet::stx::IoError& e) {
            throw Failure(kFailure, "cannot read the password from " + source + ": " + reasonOf(e));
        }
    };
    for (;;) {
        uint8_t c = 0;
        if (!next(c))
            return false;
        if (c == '\n')
            return true;
        if (c == '\r') {
            uint8_t after = 0;
            if (lookPastCr && next(after) && after != '\n')
                password.setFollowing(after);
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

Password::Password(Password&& other) noexcept : m_bytes(std::move(other.m_bytes)), m_following(other.m_following)
{
    // A moved-from string of this size hands its buffer over; nothing to wipe.
    other.m_bytes.clear();
}

Password& Password::operator=(Password&& other) noexcept
{
    if (this != &other) {
        wipe(m_bytes);
        m_bytes = std::move(other.m_bytes);
        m_following = other.m_following;
        other.m_bytes.clear();
    }
    return *this;
}

void checkPasswordDescriptor(const Options& options)
{
    if (options.passwordFd && !descriptorIsOpen(*options.passwordFd)) {
        const std::string n = std::to_string(*options.passwordFd);
        throw Failure(kUsage, "--password-fd " + n + ": descriptor " + n + " is not open");
    }
}

std::optional<Password> readGivenPassword(const Options& options)
{
    if (options.passwordFile == "-")
        return fromDescriptor(kStdinFd, "standard input", false);
    if (options.passwordFile)
        return fromFile(*options.passwordFile);
    if (options.passwordFd)
        return fromDescriptor(*options.passwordFd, "descriptor " + std::to_string(*options.passwordFd), true);
    return std::nullopt;
}

Password askPassword(bool confirm)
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

#ifdef VORLET_PASSWORD_STRENGTH
std::string strengthReport(std::string_view password)
{
    const double seconds = vorlet::editor::secondsToGuess(vorlet::editor::passwordGuesses(password));
    std::string report = "vorlet-cli: offline guessing: " + vorlet::editor::durationInWords(seconds) + "\n";
    if (seconds < vorlet::editor::kWeakBelowSeconds)
        report += "vorlet-cli: warning: this password would be found within a day; a longer one, such as four "
                  "random words, holds for years\n";
    return report;
}
#endif

Password passwordFor(std::optional<Password> given, const Options& options, Input& input, bool confirm)
{
    if (!given)
        return askPassword(confirm);
    if (const auto byte = given->following(); byte && options.passwordFd == kStdinFd && input.isStandardInput())
        input.pushBack(*byte);
    return std::move(*given);
}

} // namespace vorlet::cli
