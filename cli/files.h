// Vorlet — vorlet-cli: the input and output of a command, with messages that
// say which file failed and why.
// SPDX-License-Identifier: MIT
#pragma once

#include <cerrno>

#include <optional>
#include <string>

#include "cli/console.h"
#include "stx/fileio.h"

namespace vorlet::cli {

class Progress;

/**
 * The system error reported for a folder given where a file is to be read:
 * "Is a directory" on POSIX systems; Windows itself refuses to open a
 * folder as a file with "access denied", and says the same here.
 */
#ifdef _WIN32
inline constexpr int kIsDirectoryError = 5; // ERROR_ACCESS_DENIED (no <windows.h> here: see cleanup.h)
#else
inline constexpr int kIsDirectoryError = EISDIR;
#endif

/** A readable input: standard input for "-", else the named file, pipe or device (never a folder). */
class Input final : public vorlet::stx::ByteSource {
public:
    /** Opens it; throws Failure(kFailure, ...) saying why it cannot be read. */
    explicit Input(const std::string& path);
    ~Input() override;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    /** Reads; a read error becomes a Failure naming the input. */
    size_t read(uint8_t* buffer, size_t max) override;

    /**
     * Closes the file once it is read: Windows cannot put a new file in
     * place of one that is still open, and the output may replace the input.
     */
    void close();

    const std::string& name() const { return m_name; }
    const vorlet::stx::FileInfo& info() const { return m_info; }
    /** The input's length where it is known in advance (a file on a disk). */
    std::optional<uint64_t> size() const;
    bool isStandardInput() const { return !m_owned && m_fd == kStdinFd; }

    /** Gives byte first, before what the descriptor gives (it was read there already). */
    void pushBack(uint8_t byte) { m_pushedBack = byte; }
    /** Counts every byte read into progress from now on. */
    void countInto(Progress& progress) { m_progress = &progress; }

private:
    int m_fd = -1;
    bool m_owned = false;
    std::optional<uint8_t> m_pushedBack;
    Progress* m_progress = nullptr;
    std::string m_name;
    vorlet::stx::FileInfo m_info;
};

/**
 * Where a command writes: standard output for "-" or none, else a file that
 * appears whole or not at all (see vorlet::stx::AtomicFile), or a device or FIFO
 * written as a stream. Nothing is created before open().
 */
class Output final : public vorlet::stx::ByteSink {
public:
    explicit Output(std::optional<std::string> path);
    ~Output() override;
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    /**
     * Creates the file (or its temporary); refuses to write over input. A
     * file of plaintext is readable by its owner only, also one it replaces.
     * Where the folder takes no new file, the file is written in place only
     * with inPlace. Says on standard error which leftovers of interrupted
     * runs to the same file it removed. Throws Failure.
     */
    void open(const Input& input, bool plaintext, bool inPlace);
    void write(const uint8_t* data, size_t size) override;
    /**
     * Puts the file in place; with verify, a file (not a stream) only after
     * verify has read it back (see vorlet::stx::AtomicFile::commit). Says on
     * standard error when a replaced file's permission bits were narrowed to
     * its owner's. Throws Failure.
     */
    void commit(const vorlet::stx::AtomicFile::Verifier& verify = {});
    /** Whether it writes a file (or a device), not standard output. */
    bool isFile() const { return !m_toStdout; }

private:
    std::string m_path;
    std::string m_name;
    bool m_toStdout;
    vorlet::stx::AtomicFile m_file;
};

/** The reason of an I/O error in words: the system's text, or the error's own. */
std::string reasonOf(const std::exception& error);

} // namespace vorlet::cli
