// Vorlet — what the file handling of every platform shares: the name of the
// temporary file written beside a target, and the write fault of the tests
// of failure handling.
// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace stx::detail {

/** The id of this process, which makes temporary names of different processes differ. */
unsigned processId();

/**
 * The path of a new temporary file in the same folder as target: the
 * target's folder part, then "." and the target's name, then a suffix that
 * differs for every call (".<process><time><counter>.tmp").
 */
std::string temporarySibling(const std::string& target);

/** Where the folder part of path ends: one past its last separator, 0 when it has none. */
size_t folderPartLength(const std::string& path);

/**
 * For the tests of failure handling: when a fault is set, FdSink (and so
 * AtomicFile) asks it before every system write, with the number of bytes
 * to be written; a non-zero answer fails that write with that system error
 * number, as the system would. None is set outside those tests.
 */
using WriteFault = int (*)(size_t size);
void setWriteFault(WriteFault fault);
/** The set fault's answer, or 0. */
int writeFault(size_t size);

} // namespace stx::detail
