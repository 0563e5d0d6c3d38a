// Vorlet — vorlet-cli: the input and output of a command, with messages that
// say which file failed and why.
// SPDX-License-Identifier: MIT
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>

#include "stx/fileio.h"

namespace cli {

/** A readable input: standard input for "-", else the named file, pipe or device (never a folder). */
class Input final : public stx::ByteSource {
public:
    /** Opens it; throws Failure(kFailure, ...) saying why it cannot be read. */
    explicit Input(const std::string& path);
    ~Input() override;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    /** Reads; a read error becomes a Failure naming the input. */
    size_t read(uint8_t* buffer, size_t max) override;

    const std::string& name() const { return m_name; }
    const struct stat& status() const { return m_stat; }

private:
    int m_fd = -1;
    bool m_owned = false;
    std::string m_name;
    struct stat m_stat {};
};

/**
 * Where a command writes: standard output for "-" or none, else a file that
 * appears whole or not at all (see stx::AtomicFile), or a device or FIFO
 * written as a stream. Nothing is created before open().
 */
class Output final : public stx::ByteSink {
public:
    explicit Output(std::optional<std::string> path);
    ~Output() override;
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    /** Creates the file (or its temporary); refuses to write over input. Throws Failure. */
    void open(const Input& input);
    void write(const uint8_t* data, size_t size) override;
    /** Puts the file in place. Throws Failure. */
    void commit();

private:
    std::string m_path;
    std::string m_name;
    bool m_toStdout;
    stx::AtomicFile m_file;
};

/** The reason of an I/O error in words: the system's text, or the error's own. */
std::string reasonOf(const std::exception& error);

} // namespace cli
