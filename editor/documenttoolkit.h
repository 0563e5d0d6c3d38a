// Vorlet — what the document commands need of the user interface, so that the
// commands run against the real windows or against a scripted stand-in.
// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

#include <QString>

#include "app/documentstate.h"
#include "app/messageboxes.h"

namespace vorlet::ui {

/** The user interface as the document commands see it. */
class DocumentToolkit {
public:
    virtual ~DocumentToolkit() = default;

    /** Confirmation box ("Confirm", "&Yes" default, "&No"); None when closed by its title-bar button. */
    virtual Answer confirm(const QString& text) = 0;

    /** The open-file dialog: the chosen full path, or nothing when cancelled. */
    virtual std::optional<QString> runOpenDialog() = 0;
    /** The save-file dialog: the chosen full path, or nothing when cancelled. */
    virtual std::optional<QString> runSaveDialog() = 0;

    /**
     * The open prompt: clears its field, shows it modally, and returns what
     * was typed as UTF-8 bytes, clearing the field again.
     */
    virtual std::string askOpenPassword() = 0;
    /** The save prompt, the same way; it closes only on two equal entries. */
    virtual std::string askSavePassword() = 0;

    /** Empties the editor and its undo history; a change notification only when it held text. */
    virtual void clearEditor() = 0;
    virtual bool editorIsEmpty() const = 0;

    virtual void setCaption(const QString& caption) = 0;
    virtual QString applicationTitle() const = 0;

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

    /** Asks the main window to close, as its close button does. */
    virtual void requestClose() = 0;
};

} // namespace vorlet::ui
