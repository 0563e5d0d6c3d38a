// Vorlet — saving the editor's text to a Secure Text File and reading one
// into it: the text's conversion to bytes, the messages, and the windows'
// share while the core works.
// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

#include "editor/documentstate.h"
#include "editor/documenttoolkit.h"
#include "stx/securetextfile.h"

namespace vorlet::editor {

/**
 * The two file routines as the document commands call them, so the commands
 * run over real files or over a scripted stand-in.
 */
class DocumentFileRoutines {
public:
    virtual ~DocumentFileRoutines() = default;

    /**
     * Writes the editor's text to state.FilePath under state.Password and
     * reports a failure itself. True when the file was written. May change
     * state.Encoding (a document saved as UTF-8 after asking). Throws the
     * core's I/O error for a failure once the file exists.
     */
    virtual bool saveDocument(DocumentState& state) = 0;
    /**
     * Empties the editor and reads state.FilePath into it, reporting a
     * failure itself. True when the file was read; then state.Encoding is the
     * text's and state.Password the bytes that matched. Throws the core's I/O
     * error, with the text read so far in the editor.
     */
    virtual bool loadDocument(DocumentState& state) = 0;

    /** Something exists at path (UTF-8). */
    virtual bool fileExists(const std::string& path) = 0;
    /** The two paths (UTF-8) name the same existing file. */
    virtual bool sameFile(const std::string& first, const std::string& second) = 0;
    /** What the file at path (UTF-8) is now; nothing when it is missing or not a file. */
    virtual std::optional<FileStamp> fileStamp(const std::string& path) = 0;
};

/**
 * The file routines of the main window, over the cipher components it owns
 * and the windows it shows.
 */
class DocumentFiles final : public DocumentFileRoutines {
public:
    DocumentFiles(DocumentToolkit& toolkit, vorlet::stx::Ciphers ciphers, TDCP_sha1& sha);

    /**
     * Writes the editor's text to state.FilePath under state.Password, in the
     * document's encoding. A Windows-1252 document holding a character that
     * code page cannot store is saved as UTF-8 only if the user agrees;
     * otherwise nothing is written. Where the folder takes no new file, the
     * old file is overwritten in place only if the user agrees (an
     * interrupted save would damage it); otherwise nothing is written. Lets
     * the windows process events after each chunk. Reports a file that
     * cannot be created; throws the core's I/O error for a failure once it
     * exists. True when written.
     */
    bool saveDocument(DocumentState& state) override;

    /**
     * Empties the editor and reads state.FilePath into it (Modified := false).
     * Reports a file that cannot be opened and a wrong password, leaving the
     * editor empty. On success, state.Password becomes the bytes that matched
     * and state.Encoding the text's. An I/O error leaves the text read so far
     * in the editor and is thrown on. True when read.
     */
    bool loadDocument(DocumentState& state) override;

    bool fileExists(const std::string& path) override;
    bool sameFile(const std::string& first, const std::string& second) override;
    std::optional<FileStamp> fileStamp(const std::string& path) override;

private:
    // The save once the text is plaintext: writes it and reports a failure.
    bool writePlaintext(DocumentState& state, const std::string& plaintext);

    DocumentToolkit& m_toolkit;
    vorlet::stx::Ciphers m_ciphers;
    TDCP_sha1& m_sha;
};

} // namespace vorlet::editor
