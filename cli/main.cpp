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
#include "cli/console.h"
#include "cli/options.h"
#include "stx/processhardening.h"

#ifdef _WIN32
#include "cli/utf16.h"
#endif

namespace {

constexpr const char* VERSION_TEXT = "vorlet-cli 1.0\n";

int run(const std::vector<std::string>& args)
{
    const cli::Options options = cli::parseOptions(args);
    switch (options.command) {
    case cli::Command::Help:
        return cli::printOutput(cli::usageText()) ? cli::kSuccess : cli::kFailure;
    case cli::Command::Version:
        return cli::printOutput(VERSION_TEXT) ? cli::kSuccess : cli::kFailure;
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

void reportFailure(const char* message)
{
    std::fflush(stdout);
    cli::printError(std::string("vorlet-cli: ") + message + "\n");
}

// Runs the command line (without the program's name, as UTF-8) and returns
// the exit status.
int runCommandLine(const std::vector<std::string>& args)
{
    // Before any password or plaintext is in memory: no core image of it,
    // no debugger or other process of the user reading it.
    stx::hardenProcess();
    cli::installInterruptHandlers();
    cli::prepareStandardStreams();
    try {
        const int status = run(args);
        if (std::fflush(stdout) != 0) {
            reportFailure("cannot write to standard output");
            return cli::kFailure;
        }
        return status;
    } catch (const cli::Failure& failure) {
        reportFailure(failure.what());
        return failure.exitCode();
    } catch (const std::exception& e) {
        reportFailure(e.what());
        return cli::kFailure;
    }
}

} // namespace

#ifdef _WIN32
// The command line arrives as UTF-16 and goes on as UTF-8; file names become
// UTF-16 again only where they are opened, so no code page ever touches them.
int wmain(int argc, wchar_t** argv)
{
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        auto arg = cli::toUtf8(argv[i]);
        if (!arg) {
            cli::prepareStandardStreams();
            cli::printError("vorlet-cli: argument " + std::to_string(i) +
                            " is not valid Unicode\nTry 'vorlet-cli --help' for more information.\n");
            return cli::kUsage;
        }
        args.push_back(std::move(*arg));
    }
    return runCommandLine(args);
}
#else
int main(int argc, char** argv)
{
    return runCommandLine(std::vector<std::string>(argv + 1, argv + argc));
}
#endif
