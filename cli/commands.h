// Vorlet — vorlet-cli: the four commands. Each returns the exit status or
// throws Failure.
// SPDX-License-Identifier: MIT
#pragma once

#include "cli/options.h"

namespace vorlet::cli {

/** Plaintext bytes from IN to a secure text file at OUT. */
int runEncrypt(const Options& options);
/** A secure text file from IN to its plaintext bytes at OUT; a wrong password writes nothing. */
int runDecrypt(const Options& options);
/** Whether the password opens FILE: status 0 if so, 1 if not. */
int runCheck(const Options& options);
/** The MD5 integrity value of each FILE and its name, separated by two spaces. */
int runDigest(const Options& options);

} // namespace vorlet::cli
