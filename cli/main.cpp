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
#include "cli/password.h"
#include "stx/processhardening.h"

#ifdef _WIN32
#include "stx/utf16.h"

// After everything else: its macros clash with the core's names.
#include <windows.h>
#endif

namespace {

constexpr const char* VERSION_TEXT = "vorlet-cli 1.0\n";

int run(const vorlet::cli::Options& options)
{
    switch (options.command) {
    case vorlet::cli::Command::Help:
        return vorlet::cli::printOutput(vorlet::cli::usageText()) ? vorlet::cli::kSuccess : vorlet::cli::kFailure;
    case vorlet::cli::Command::Version:
        return vorlet::cli::printOutput(VERSION_TEXT) ? vorlet::cli::kSuccess : vorlet::cli::kFailure;
    case vorlet::cli::Command::Encrypt:
        return vorlet::cli::runEncrypt(options);
    case vorlet::cli::Command::Decrypt:
        return vorlet::cli::runDecrypt(options);
    case vorlet::cli::Command::Check:
        return vorlet::cli::runCheck(options);
    case vorlet::cli::Command::Digest:
        return vorlet::cli::runDigest(options);
    }
    return vorlet::cli::kUsage;
}

void reportFailure(const char* message)
{
    std::fflush(stdout);
    vorlet::cli::printError(std::string("vorlet-cli: ") + message + "\n");
}

// Runs the command line (without the program's name, as UTF-8) and returns
// the exit status.
int runCommandLine(const std::vector<std::string>& args)
{
    vorlet::cli::prepareStandardStreams();
    vorlet::cli::Options options;
    try {
        options = vorlet::cli::parseOptions(args);
        // First of all, while every descriptor open is one the program was
        // given: a descriptor it opens later may take the number.
        vorlet::cli::checkPasswordDescriptor(options);
    } catch (const vorlet::cli::Failure& failure) {
        reportFailure(failure.what());
        return failure.exitCode();
    }
    // Before any password or plaintext is in memory: no core image of it,
    // no debugger or other process of the user reading it.
    vorlet::stx::hardenProcess();
    vorlet::cli::installInterruptHandlers();
    try {
        const int status = run(options);
        if (std::fflush(stdout) != 0) {
            reportFailure("cannot write to standard output");
            return vorlet::cli::kFailure;
        }
        return status;
    } catch (const vorlet::cli::Failure& failure) {
        reportFailure(failure.what());
        return failure.exitCode();
    } catch (const std::exception& e) {
        reportFailure(e.what());
        return vorlet::cli::kFailure;
    }
}

} // namespace

#ifdef _WIN32
// The command line arrives as UTF-16 and goes on as UTF-8; file names become
// UTF-16 again only where they are opened, so no code page ever touches them.
int wmain(int argc, wchar_t** argv)
{
    // Before any DLL is loaded on demand: DLLs come from the system's folder
    // alone, never from the program's folder or the current one, where
    // anyone who can write there could put a DLL of the same name. The
    // program imports only DLLs that Windows always takes from there.
    ::SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        auto arg = vorlet::stx::toUtf8Exact(argv[i]);
        if (!arg) {
            vorlet::cli::prepareStandardStreams();
            vorlet::cli::printError("vorlet-cli: argument " + std::to_string(i) +
                                    " is not valid Unicode\nTry 'vorlet-cli --help' for more information.\n");
            return vorlet::cli::kUsage;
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
