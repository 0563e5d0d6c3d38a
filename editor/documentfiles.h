// Vorlet — saving the editor's text to a Secure Text File and reading one
// into it: the text's conversion to bytes, the messages, and the user
// interface's share while the core works.
// SPDX-License-Identifier: MIT
#pragma once

#include "app/documentstate.h"
#include "stx/securetextfile.h"

class QWidget;

namespace vorlet::ui {

class EditPane;
class FileProgress;

/** The file routines of the main window, over the cipher components it owns. */
class DocumentFiles final {
public:
    DocumentFiles(QWidget* window, EditPane& pane, stx::Ciphers ciphers, TDCP_sha1& sha, FileProgress& progress);

    /**
     * Writes the pane's text to state.FilePath under state.Password, in the
     * document's encoding. A Windows-1252 document holding a character that
     * code page cannot store is saved as UTF-8 only if the user agrees;
     * otherwise nothing is written. Lets the user interface process events
     * after each chunk. Reports a file that cannot be created; throws the
     * core's I/O error for a failure once it exists. True when written.
     */
    bool save(DocumentState& state);

    /**
     * Empties the pane and reads state.FilePath into it (Modified := false).
     * Reports a file that cannot be opened and a wrong password, leaving the
     * pane empty. On success, state.Password becomes the bytes that matched
     * and state.Encoding the text's. An I/O error leaves the text read so far
     * in the pane and is thrown on. True when read.
     */
    bool load(DocumentState& state);

private:
    QWidget* m_window;
    EditPane& m_pane;
    stx::Ciphers m_ciphers;
    TDCP_sha1& m_sha;
    FileProgress& m_progress;
};

} // namespace vorlet::ui
