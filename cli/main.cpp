// Vorlet — vorlet-cli: encrypts, decrypts and checks secure text files and
// prints MD5 integrity values. Parses, dispatches, and turns failures into
// messages and exit statuses.
// SPDX-License-Identifier: MIT
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "cli/cleanup.h"
#include "cli/commands.h"
#include "cli/options.h"

namespace {

constexpr const char* VERSION_TEXT = "vorlet-cli 1.0\n";

int run(const std::vector<std::string>& args)
{
    const cli::Options options = cli::parseOptions(args);
    switch (options.command) {
    case cli::Command::Help:
        std::fputs(cli::usageText(), stdout);
        return cli::kSuccess;
    case cli::Command::Version:
        std::fputs(VERSION_TEXT, stdout);
        return cli::kSuccess;
    case cli::Command::Encrypt:
        return cli::runEncrypt(options);
    case cli::Command::Decrypt:
        return cli::runDecrypt(options);
    case cli::Command::Check:
        return cli::runCheck(options);
    case cli::Command::Digest:
        return cli::runDigest(options);
    }
    return cli::kUsage;
}

} // namespace

int main(int argc, char** argv)
{
    cli::installSignalHandlers();
    try {
        const int status = run(std::vector<std::string>(argv + 1, argv + argc));
        if (std::fflush(stdout) != 0) {
            std::fputs("vorlet-cli: cannot write to standard output\n", stderr);
            return cli::kFailure;
        }
        return status;
    } catch (const cli::Failure& failure) {
        std::fflush(stdout);
        std::fprintf(stderr, "vorlet-cli: %s\n", failure.what());
        return failure.exitCode();
    } catch (const std::exception& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "vorlet-cli: %s\n", e.what());
        return cli::kFailure;
    }
}
