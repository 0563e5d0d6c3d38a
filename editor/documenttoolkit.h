// Vorlet — what the editor's logic needs of the windows, so that the document
// commands and the file routines run against the Qt windows, the Win32
// windows or a scripted stand-in.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "stx/securememory.h"

namespace vorlet::editor {

/**
 * What a question box returned: Yes, No, neither (a confirmation box closed
 * by its title-bar button), or Cancel (the close question's third button,
 * Escape, its title-bar button or Alt+F4).
 */
enum class Answer { Yes, No, None, Cancel };

/**
 * The windows as the editor's logic sees them. All text is UTF-8; the
 * editor's text has CR LF line breaks. Every call comes on the user
 * interface's thread.
 */
class DocumentToolkit {
public:
    virtual ~DocumentToolkit() = default;

    // --- Message boxes -------------------------------------------------------

    /**
     * Confirmation box: caption "Confirm", question icon, "&Yes" (default)
     * and "&No", Escape answers No. Returns the answer, None when the box was
     * closed by its title-bar button.
     */
    virtual Answer confirm(const std::string& text) = 0;
    /**
     * The question asked before text would be lost, which the user may take
     * back: caption "Confirm", question icon, "&Yes" (default), "&No" and
     * "Cancel". Escape, the box's title-bar button and Alt+F4 answer Cancel.
     */
    virtual Answer askToSave(const std::string& text) = 0;
    /** Error box: caption "Error", error icon, one "OK" button; returns when dismissed. */
    virtual void showError(const std::string& text) = 0;

    // --- Dialogs ---------------------------------------------------------------

    /**
     * The open-file dialog (filter Secure Text File *.stx, All Files; the
     * file must exist): the chosen full path, or nothing when cancelled.
     */
    virtual std::optional<std::string> runOpenDialog() = 0;
    /**
     * The save-file dialog (the same filter), opened in folder (the
     * toolkit's own choice when empty) with name in its name field. A name
     * chosen without an extension gets ".stx" (withStxExtension) while the
     * Secure Text File filter is selected. An existing file is chosen
     * without a question: the caller asks. The chosen full path, or nothing
     * when cancelled.
     */
    virtual std::optional<std::string> runSaveDialog(const std::string& folder, const std::string& name) = 0;

    /**
     * The open prompt: clears its field, shows it modally, and returns what
     * was typed as UTF-8 bytes in secret memory, clearing the field again;
     * nothing when the prompt was cancelled (Escape, its title-bar close
     * button, Alt+F4).
     */
    virtual std::optional<vorlet::stx::SecretString> askOpenPassword() = 0;
    /**
     * The save prompt, the same way; OK and Enter close it only on two equal
     * entries, and a cancel returns nothing whatever the fields hold.
     */
    virtual std::optional<vorlet::stx::SecretString> askSavePassword() = 0;

    // --- The editor pane (mTxt) ------------------------------------------------

    /**
     * Empties the editor and its undo history. The change notification runs
     * only when it held text.
     */
    virtual void clearEditor() = 0;
    virtual bool editorIsEmpty() const = 0;
    /** The whole text as it is stored: UTF-8, every line break CR LF. */
    virtual std::string editorText() const = 0;
    /**
     * Sets the whole text (UTF-8, line breaks CR LF): text the editor held is
     * first cleared as clearEditor clears it (the logic calls this on an
     * empty editor); the new text comes as one change, the change
     * notification running once when it is not empty, and the undo history
     * is emptied. Takes the text: its bytes are overwritten and freed as soon
     * as the editor holds its own copy, so that a large document is not held
     * twice over for longer than that.
     */
    virtual void setEditorText(std::string&& text) = 0;
    virtual bool editorIsReadOnly() const = 0;
    /** Read-only: the user cannot change the text (while a file is read into it). */
    virtual void setEditorReadOnly(bool readOnly) = 0;

    // --- The main window and the application ----------------------------------

    /** Sets the main window's caption. */
    virtual void setCaption(const std::string& caption) = 0;
    /**
     * Processes pending events, user input included: the window repaints and
     * the user may type and invoke commands meanwhile.
     */
    virtual void processEvents() = 0;
    /** Asks the main window to close, as its close button does. */
    virtual void requestClose() = 0;

    // --- Progress of a long file operation --------------------------------------

    /** A save or an open of total bytes begins. */
    virtual void beginProgress(int64_t total) = 0;
    /** done of the total bytes are through; called for every chunk, so it must be cheap. */
    virtual void advanceProgress(int64_t done) = 0;
    /**
     * Lets the progress display repaint without taking user input (a loop
     * that does not process events calls it after every chunk); it decides
     * itself how often that is worth it.
     */
    virtual void repaintProgress() = 0;
    /** The operation has ended, also after a failure. */
    virtual void endProgress() = 0;
};

} // namespace vorlet::editor
