// Vorlet — vorlet-cli: input and output.
// SPDX-License-Identifier: MIT
#include "cli/files.h"

#include <cstdio>

#include "cli/cleanup.h"
#include "cli/console.h"
#include "cli/options.h"
#include "cli/progress.h"
#include "cli/quote.h"
#include "stx/securetextfile.h"
#include "stx/securetextstream.h"

namespace vorlet::cli {

// An IoError with a nonzero system code is described by the system's text; any other exception, or
// an IoError with code 0, gives its own what() text.
std::string reasonOf(const std::exception& error)
{
    if (const auto* io = dynamic_cast<const vorlet::stx::IoError*>(&error); io && io->systemError() != 0)
        return vorlet::stx::systemErrorText(io->systemError());
    return error.what();
}

Input::Input(const std::string& path) : m_name(displayName(path))
{
    if (path == "-") {
        // Standard input is borrowed: m_owned stays false, so close() and the destructor leave
        // descriptor 0 open.
        m_fd = kStdinFd;
    } else {
        m_fd = vorlet::stx::openForReading(path);
        if (m_fd < 0)
            throw Failure(kFailure,
                          "cannot open " + m_name + ": " +
                              vorlet::stx::systemErrorText(vorlet::stx::lastSystemError()));
        // Set only after the open succeeded, so a failed open never leads to closing a descriptor
        // the program does not own.
        m_owned = true;
    }
    // Closed by the destructor only once the constructor has succeeded.
    int error = vorlet::stx::describeFile(m_fd, m_info);
    // A folder may open for reading, so it is turned into kIsDirectoryError here and fails like
    // any unreadable input.
    if (error == 0 && m_info.directory)
        error = kIsDirectoryError;
    if (error != 0) {
        // A constructor that throws runs no destructor, so an owned descriptor must be closed here
        // or it would leak.
        if (m_owned)
            vorlet::stx::closeFile(m_fd);
        throw Failure(kFailure, "cannot read " + m_name + ": " + vorlet::stx::systemErrorText(error));
    }
}

Input::~Input()
{
    close();
}

void Input::close()
{
    // A second call does nothing, and a borrowed descriptor is never closed; m_fd is -1
    // afterwards.
    if (m_owned) {
        vorlet::stx::closeFile(m_fd);
        m_fd = -1;
        m_owned = false;
    }
}

std::optional<uint64_t> Input::size() const
{
    // Only a regular file's size is given; a pipe, terminal or device gives none.
    if (!m_info.regular)
        return std::nullopt;
    return m_info.size;
}

size_t Input::read(uint8_t* buffer, size_t max)
{
    // The pushed-back byte is returned on its own, even when max is larger, and is not counted
    // into progress. With max 0 it stays pushed back.
    if (m_pushedBack && max > 0) {
        buffer[0] = *m_pushedBack;
        m_pushedBack.reset();
        return 1;
    }
    size_t n = 0;
    try {
        // A temporary FdSource wraps the descriptor for each call, and its IoError is rethrown as
        // a Failure that names the input.
        n = vorlet::stx::FdSource(m_fd).read(buffer, max);
    } catch (const vorlet::stx::IoError& e) {
        throw Failure(kFailure, "cannot read " + m_name + ": " + reasonOf(e));
    }
    if (m_progress)
        m_progress->add(n);
    return n;
}

// No path and "-" both mean standard output, and the name then reads "standard output" in
// messages.
Output::Output(std::optional<std::string> path)
    : m_path(path.value_or("-")), m_name(displayName(m_path, true)), m_toStdout(m_path == "-")
{
}

Output::~Output()
{
    forgetTemporaryFile();
}

void Output::open(const Input& input, bool plaintext, bool inPlace)
{
    if (m_toStdout)
        return;
    using vorlet::stx::AtomicFile;
    // Decrypted plaintext gets a new file readable by its owner only; ciphertext gets the usual
    // permissions.
    const auto newFile = plaintext ? AtomicFile::NewFile::OwnerOnly : AtomicFile::NewFile::Usual;
    const int err = m_file.open(m_path, true, newFile,
                                inPlace ? AtomicFile::InPlace::Allowed : AtomicFile::InPlace::Refused);
    // Leftovers are reported even when the open then fails.
    for (const std::string& leftover : m_file.removedLeftovers())
        printError("vorlet-cli: removed " + quoted(leftover) + ", left behind by an earlier run to " + m_name +
                   " that was interrupted\n");
    // This error gets the hint about --in-place, because that option is the way past it.
    if (err == vorlet::stx::kOnlyInPlaceError)
        throw Failure(kFailure,
                      "cannot create " + m_name + ": " + vorlet::stx::systemErrorText(err) +
                          " (give --in-place to write it so all the same)");
    if (err != 0)
        throw Failure(kFailure, "cannot create " + m_name + ": " + vorlet::stx::systemErrorText(err));
    // A new file beside the old one may be written while the old one is
    // read, but writing into the input itself (in place, where its folder
    // takes no new file) would destroy what is still to be read.
    if (m_file.sameFileAs(input.info())) {
        // The file just created is discarded first, so the refusal leaves nothing behind.
        m_file.discard();
        throw Failure(kFailure, "cannot write " + m_name + " in place: it is also the input");
    }
    // Only in Replace mode is there a temporary file that an interruption would have to remove.
    if (m_file.mode() == vorlet::stx::AtomicFile::Mode::Replace)
        rememberTemporaryFile(m_file.temporaryPath());
}

void Output::write(const uint8_t* data, size_t size)
{
    try {
        if (m_toStdout)
            vorlet::stx::FdSink(kStdoutFd).write(data, size);
        else
            m_file.write(data, size);
    } catch (const vorlet::stx::IoError& e) {
        throw Failure(kFailure, "cannot write " + m_name + ": " + reasonOf(e));
    }
}

void Output::commit(const vorlet::stx::AtomicFile::Verifier& verify)
{
    if (m_toStdout)
        return;
    // An interruption during the final steps is held back until the file is in
    // place, so it neither leaves the temporary file behind nor removes the
    // file after the rename.
    InterruptBlock block;
    forgetTemporaryFile();
    try {
        m_file.commit(verify);
    } catch (const vorlet::stx::IoError& e) {
        throw Failure(kFailure, "cannot write " + m_name + ": " + reasonOf(e));
    } catch (const vorlet::stx::VerificationError& e) {
        // A failed read-back leaves the old file where it was.
        throw Failure(kFailure, "cannot write " + m_name + ": " + e.what() + "; the old file was kept");
    }
    if (const auto& change = m_file.modeChange()) {
        // The buffer holds two octal numbers and the fixed text, for example "0600 (it was 0644)".
        char modes[64];
        std::snprintf(modes, sizeof modes, "%04o (it was %04o)", static_cast<unsigned>(change->to),
                      static_cast<unsigned>(change->from));
        printError("vorlet-cli: " + m_name + " holds decrypted text, so it is now for its owner alone: mode " + modes +
                   "\n");
    }
}

} // namespace vorlet::cli
