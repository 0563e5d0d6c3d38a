// Vorlet — the Windows editor's editing pane: a Scintilla control (window
// class "Scintilla") showing plain text, with the behaviour the editor
// needs of it: one undo step, text in the editor's own form, whole-text
// operations, search, printing, and its text wiped when it goes.
// SPDX-License-Identifier: MIT
#pragma once

#include "win32/systemheaders.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "editor/textsearch.h"

namespace vorlet::win32 {

/**
 * The pane mTxt. Its text is UTF-8 with every line break CR LF, as the
 * editor's logic keeps it; positions are byte offsets into that text.
 * Word wrap is on and there is no horizontal scroll bar; Tab inserts a tab.
 * It keeps one undo step as the system's edit control does: Undo undoes
 * the last edit and Undo again re-does it; text that the program sets or
 * inserts empties it. Changes are reported to the parent as the edit
 * control reports them (WM_COMMAND with EN_CHANGE), also those the program
 * makes. The document lives in the control; every copy of its text that
 * the pane lets go of is overwritten (clear, and the program's wiped heap
 * for the control's own buffers).
 */
class EditPane final {
public:
    /** A pane, child id of parent, visible with it. Throws when the control cannot be made. */
    EditPane(HWND parent, int id);
    /** Overwrites the text before the control goes. */
    ~EditPane();

    EditPane(const EditPane&) = delete;
    EditPane& operator=(const EditPane&) = delete;

    HWND handle() const { return m_window; }

    // --- The text ---------------------------------------------------------

    /** The whole text. */
    std::string text() const;
    /** The length of the text in bytes. */
    size_t length() const;
    bool empty() const { return length() == 0; }
    /**
     * Empties the pane and its undo history: the text is overwritten where
     * it lies and the document replaced by a new one, so nothing of it
     * stays in the control's buffers.
     */
    void clear();
    /**
     * Appends text at the end as the program's setting of the text (also
     * while read-only): not an undo step, and the undo history is emptied.
     */
    void append(std::string_view text);
    /**
     * Replaces the selection with text. As a user's edit it is one undo
     * step; otherwise it is the program's and empties the undo history.
     */
    void replaceSelection(std::string_view text, bool undoable);

    // --- The one undo step ------------------------------------------------

    /** Undoes the last edit, or re-does it when the last step was an undo. */
    void undoStep();
    /** There is a step for undoStep. */
    bool canUndoStep() const;

    // --- Selection and clipboard -------------------------------------------

    struct Range {
        size_t start = 0;
        size_t end = 0;
    };
    Range selection() const;
    /** Selects [start, end) and scrolls it into view. */
    void select(size_t start, size_t end);
    void selectAll();
    std::string selectedText() const;
    void cut();
    void copy();
    void paste();
    /** Deletes the selection (Edit, Delete). */
    void deleteSelection();

    bool readOnly() const;
    /** Read-only: the user cannot change the text, and an attempt is answered with a beep. */
    void setReadOnly(bool readOnly);

    // --- Font ---------------------------------------------------------------

    /**
     * Shows the text in font, at dpi (the pane's): the face that the system
     * gives for the request, asked with its pitch and family, at the
     * request's character height. Returns the font as given: its real face
     * name, character height (negative) and character set, so a font dialog
     * opens on it.
     */
    LOGFONTW setFont(const LOGFONTW& font, int dpi);

    // --- Search and lines ---------------------------------------------------

    /**
     * The next occurrence after the selection (backward: before it), going on
     * from the other end of the text when there is none; as findInText.
     */
    std::optional<vorlet::editor::TextMatch> find(const vorlet::editor::TextSearch<char>& search) const;
    /** The selection is itself an occurrence of the search. */
    bool selectionMatches(const vorlet::editor::TextSearch<char>& search) const;
    /**
     * Replaces every occurrence, from the start to the end, as one undo
     * step; a replacement is not searched again. Returns how many.
     */
    size_t replaceAll(const vorlet::editor::TextSearch<char>& search, std::string_view replacement);
    /** The number of lines (line breaks plus one). */
    int lineCount() const;
    /** The 1-based line of the selection's start. */
    int selectionLine() const;
    /** Puts the caret at the start of line (1-based), scrolled into view; false when there is no such line. */
    bool goToLine(int line);

    // --- Printing -------------------------------------------------------------

    /**
     * Starts printing range of the text (the whole text, or exactly the
     * selection) on printer: laid out in the pane's font at its size in
     * points, word-wrapped, tabs at every eighth column; a face that the
     * printer lacks (a screen font such as Fixedsys) is replaced by the
     * printer's face of the same pitch and family. False when it cannot.
     */
    bool beginPrinting(HDC printer, Range range);
    /**
     * Draws the next page into area (the printable rectangle; paper is the
     * whole sheet, both in the printer's pixels) between the caller's
     * StartPage and EndPage. True while more pages follow.
     */
    bool printPage(RECT area, RECT paper);
    /** Ends printing and lets go of its layout and text. */
    void endPrinting();

    // --- The parent's share ------------------------------------------------------

    /**
     * A notification (WM_NOTIFY) from the control, passed on by the parent.
     * True when the caret, the selection or the text may have changed.
     */
    bool onNotify(const NMHDR& header);
    /** Where the caret is: its line and its column in UTF-16 units, both from 1. */
    std::pair<long long, long long> caretPosition() const;
    /**
     * The context menu (WM_CONTEXTMENU from the control, passed on by the
     * parent): the edit control's items, acting on the pane. at is in
     * screen coordinates, (-1, -1) from the keyboard (then at the caret).
     */
    void showContextMenu(POINT at);

private:
    intptr_t call(unsigned message, uintptr_t wParam = 0, intptr_t lParam = 0) const;
    void setUpView();
    void newDocument();

    HWND m_window = nullptr;
    // Scintilla's direct call, which skips the system's message dispatch.
    intptr_t (*m_direct)(intptr_t, unsigned, uintptr_t, intptr_t) = nullptr;
    intptr_t m_directPointer = 0;
    int m_dpi = 96;
    // While printing: a hidden view in the printer's face of the same
    // document (or of a copy of the selection), the printer, and the part
    // of the view's text still to print.
    HWND m_printView = nullptr;
    bool m_printsCopy = false;
    HDC m_printer = nullptr;
    size_t m_printAt = 0;
    size_t m_printEnd = 0;
};

} // namespace vorlet::win32
