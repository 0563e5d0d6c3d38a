// Vorlet — the state of the one document the editor holds.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "editor/documenttext.h"
#include "stx/securememory.h"

namespace vorlet::editor {

/**
 * What the editor saw of a file: its size, the time of its last write (in
 * the system's own units) and its identity (device and index), so that a
 * file rewritten or replaced by another program is told apart from the one
 * the editor read or wrote.
 */
struct FileStamp {
    uint64_t size = 0;
    int64_t modified = 0;
    uint64_t device = 0;
    uint64_t index = 0;
    bool operator==(const FileStamp&) const = default;
};

/**
 * The document's name, file, password and change flags. Modified true always
 * goes with Saved false: every step that sets Saved also clears Modified, and
 * every change of the text clears Saved.
 */
struct DocumentState {
    /** "Document<n>" for a new document, the file's name after Open or Save As. */
    std::string DocumentName = "Document0";
    /** Full path of the document's file (UTF-8); empty for a new document. */
    std::string FilePath;
    /**
     * The password's bytes: as typed (UTF-8), or the bytes that opened the
     * file; in secret memory from the prompt on.
     */
    vorlet::stx::SecretString Password = vorlet::stx::secretString();
    /** The last change left text in the editor; closing asks whether to save. */
    bool Modified = false;
    /** Unchanged since the last New, Open or save; New and Open ask nothing. */
    bool Saved = true;
    /** Number of new documents named so far. */
    int DocumentCounter = 0;
    /**
     * FilePath holds this document: it was read from it or written to it. A
     * plain Save writes directly only then, so it never writes over a file
     * that failed to open or a path whose save failed.
     */
    bool HasFile = false;
    /**
     * The document's file as the editor last read or wrote it; nothing while
     * the document has no file (or the file could not be looked at).
     */
    std::optional<FileStamp> Stamp;
    /** How the text is stored in the file: as it was read, UTF-8 for a new document. */
    TextEncoding Encoding = TextEncoding::Utf8;
};

} // namespace vorlet::editor
