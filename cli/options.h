// Vorlet — vorlet-cli: the command line, parsed.
// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vorlet::cli {

/** Exit status: 0 success, 1 a failure, 2 a usage error. */
enum ExitCode { kSuccess = 0, kFailure = 1, kUsage = 2 };

/** A failure that ends the program with a message on standard error and an exit status. */
class Failure : public std::runtime_error {
public:
    Failure(int exitCode, const std::string& message) : std::runtime_error(message), m_exitCode(exitCode) { }
    int exitCode() const { return m_exitCode; }

private:
    int m_exitCode;
};

enum class Command { Help, Version, Encrypt, Decrypt, Check, Digest };

struct Options {
    Command command = Command::Help;
    std::optional<std::string> output;       // -o OUT; "-" or none is standard output
    std::optional<std::string> passwordFile; // --password-file PATH
    std::optional<int> passwordFd;           // --password-fd N
    bool allowEmptyPassword = false;         // --allow-empty-password (encrypt)
    bool verify = true;                      // encrypt: read the file back; off with --no-verify
    bool quiet = false;                      // -q, --quiet: no progress line, and check prints no verdict
    bool inPlace = false;                    // --in-place: OUT may be overwritten where no new file can be made
    std::vector<std::string> operands;       // IN, FILE or FILE...
};

/** Parses argv; throws Failure(kUsage, ...) for a usage error. */
Options parseOptions(const std::vector<std::string>& args);

/** The text of --help. */
const char* usageText();

/** The name a path is shown under in messages: "standard input" for "-", else the path quoted (see quoted()). */
std::string displayName(const std::string& path, bool output = false);

} // namespace vorlet::cli
