// Vorlet — vorlet-cli: the standard streams (POSIX).
// SPDX-License-Identifier: MIT
#include "cli/console.h"

#include <cstdio>

namespace vorlet::cli {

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

} // namespace vorlet::cli
