// Vorlet — what the file handling of every platform shares: the name of the
// temporary file written beside a target and how its leftovers are known,
// the rule for following symbolic links in shared folders, the writer's own
// error texts, and the write and sync faults of the tests of failure handling.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vorlet::stx::detail {

/** The id of this process, which makes temporary names of different processes differ. */
unsigned processId();

/** The longest file name the folder's file system takes (bytes on POSIX systems, UTF-16 units on Windows); 255 where
 * it cannot be told. */
size_t nameLimit(const std::string& folder);

/**
 * The path of a new temporary file in the same folder as target: the
 * target's folder part, then "." and the target's name, then a suffix that
 * names this program and differs for every call
 * (".vorlet-<process><time><counter>.tmp"). The target's name is cut (between
 * characters) so that the whole name stays within nameLimit bytes.
 */
std::string temporarySibling(const std::string& target, size_t nameLimit = 255);

/** Where the folder part of path ends: one past its last separator, 0 when it has none. */
size_t folderPartLength(const std::string& path);

/**
 * Whether name (a file name, no folder) is one that temporarySibling() makes
 * for a target of the name targetName under the same nameLimit: "." and the
 * target's name as cut there, then ".vorlet-" and 3 to 22 lower-case
 * hexadecimal digits, then ".tmp". Nothing else is ever taken for a leftover
 * of the writer: no other program's file.
 */
bool isTemporaryNameOf(const std::string& name, const std::string& targetName, size_t nameLimit = 255);

/**
 * Removes the leftovers of writes to target that were interrupted (the
 * program killed before it could remove its temporary file): files in the
 * target's folder whose names isTemporaryNameOf() the target's, that are
 * regular files of this user (POSIX: never made readable by others; Windows:
 * owned by the user), and are held by no running writer (each writer holds a
 * lock on its temporary file while it lives: a lock on POSIX systems, the
 * file open without sharing on Windows). Returns the paths removed.
 */
std::vector<std::string> removeLeftovers(const std::string& target);

/**
 * Whether a symbolic link may be followed, by the rule the system applies
 * itself where it protects shared folders: in a folder that is sticky and
 * writable by everyone (like /tmp), only a link that belongs to the user or
 * to the folder's owner; anywhere else, any link. Modes are st_mode bits.
 */
bool linkMayBeFollowed(uint32_t folderMode, uint32_t folderOwner, uint32_t linkOwner, uint32_t user);

/**
 * Whether an existing file may be opened to be written as it is, by the same
 * rule: a FIFO, a device or a socket (what the writer opens rather than
 * replaces) in a shared folder only when it belongs to the user or to the
 * folder's owner, for whoever else made it there reads what is written to
 * it. A regular file or a folder is never opened so, and passes. fileMode is
 * st_mode with its type bits.
 */
bool streamMayBeWritten(uint32_t folderMode, uint32_t folderOwner, uint32_t fileMode, uint32_t fileOwner,
                        uint32_t user);

/** The text of one of the writer's own errors (kLinkNotFollowedError, ...), or null for a system's error number. */
const char* ownErrorText(int error);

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

/**
 * For the tests of failure handling: when a fault is set, the background
 * flush of AtomicFile (POSIX; Windows has none) asks it before each of its
 * data syncs, on the flush's own thread; a non-zero answer fails that sync
 * with that system error number, as the system would. None is set outside
 * those tests.
 */
using SyncFault = int (*)();
void setSyncFault(SyncFault fault);
/** The set fault's answer, or 0. */
int syncFault();
/**
 * For the tests of verified saves: when set, AtomicFile::commit calls it
 * with the path of the new file and the writer's own descriptor of it once
 * it is written and flushed, before it is read back (when it is verified)
 * and put in place; a test damages the file there, through that descriptor
 * (on Windows the file being written refuses other writers). None is set
 * outside those tests.
 */
using WrittenHook = void (*)(const std::string& path, int fd);
void setWrittenHook(WrittenHook hook);
/** Calls the set hook, if any. */
void runWrittenHook(const std::string& path, int fd);

} // namespace vorlet::stx::detail
