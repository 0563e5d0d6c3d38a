// Vorlet — the state of the one document the editor holds.
// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "editor/documenttext.h"

namespace vorlet::editor {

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
    /** The password's bytes: as typed (UTF-8), or the bytes that opened the file. */
    std::string Password;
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
    /** How the text is stored in the file: as it was read, UTF-8 for a new document. */
    TextEncoding Encoding = TextEncoding::Utf8;
};

} // namespace vorlet::editor
