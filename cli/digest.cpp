// Vorlet — vorlet-cli digest: the integrity value the About box shows, for
// any file.
// SPDX-License-Identifier: MIT
#include <cstdio>
#include <memory>

#include "cli/commands.h"
#include "cli/console.h"
#include "cli/files.h"
#include "cli/progress.h"
#include "cli/quote.h"
#include "integrity/digestformat.h"
#include "integrity/md5validator.h"

namespace vorlet::cli {

namespace {

constexpr size_t READ_SIZE = 256 * 1024;

// The MD5 digest of everything the input gives, by the RFC 1321 routines
// the MD5 file digest component is built on; reading the descriptor here
// lets pipes and standard input be digested too.
std::string digestOf(Input& input, uint8_t* buffer)
{
    MD5_CTX context;
    MD5Init(&context);
    for (;;) {
        const size_t n = input.read(buffer, READ_SIZE);
        if (n == 0)
            break;
        MD5Update(&context, buffer, static_cast<uint32_t>(n));
    }
    uint8_t digest[16];
    MD5Final(digest, &context);
    return FormatDigest(digest);
}

} // namespace

int runDigest(const Options& options)
{
    const auto buffer = std::make_unique_for_overwrite<uint8_t[]>(READ_SIZE);
    // The name goes out as it is, for the programs that read the lines; on
    // a terminal, a name that could steer it is shown escaped.
    const bool escapeNames = standardOutputIsTerminal();
    int status = kSuccess;
    for (const std::string& path : options.operands) {
        std::string line;
        try {
            Input input(path);
            Progress progress(options.quiet);
            input.countInto(progress);
            progress.begin("digest of " + input.name(), input.size());
            const std::string name = escapeNames && hasControlCharacters(path) ? quoted(path) : path;
            line = digestOf(input, buffer.get()) + "  " + name + "\n";
        } catch (const Failure& failure) {
            std::fflush(stdout);
            printError(std::string("vorlet-cli: ") + failure.what() + "\n");
            status = kFailure;
            continue;
        }
        if (!printOutput(line))
            throw Failure(kFailure, "cannot write to standard output");
    }
    return status;
}

} // namespace vorlet::cli
