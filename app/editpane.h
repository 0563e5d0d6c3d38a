// Vorlet — the editing pane: a plain-text edit with a single undo step and
// whole-text operations that keep the change notification and the undo
// history as the editor needs them.
// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

#include <QPlainTextEdit>
#include <QString>

class QMimeData;

namespace vorlet::ui {

/**
 * The pane mTxt. It keeps one undo step: Undo undoes the last edit, and Undo
 * again re-does it; Ctrl+Z and the context menu do the same. Shift+Enter
 * breaks the line like Enter, so every line break of the text is one
 * paragraph break and is saved as CR LF.
 *
 * A selection offered as the primary selection (X11) is read from the pane
 * only when another program asks for it, and is withdrawn when the pane's
 * text is cleared or the pane goes; Copy, Cut and a drag take the text as
 * it is at that moment.
 */
class EditPane final : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit EditPane(QWidget* parent = nullptr);
    ~EditPane() override;

    /** The one undo step: undoes the last edit, or re-does it when the last step was an undo. */
    void undoStep();
    /** There is a step for undoStep. Costs the same whatever the text's size. */
    bool canUndoStep() const;

    /** Empties the pane and its undo history; the change notification runs only when it held text. */
    void clearText();
    /**
     * Appends text (line breaks CR LF, CR or LF) at the end, as one setting of
     * the whole text: the change notification runs once when text is not
     * empty, and the undo history is emptied.
     */
    void appendText(const QString& text);
    /**
     * Appends UTF-8 text (line breaks CR LF) as appendText does, taking it in
     * pieces of a few MiB: the whole text never stands converted beside the
     * pane's own store, which for a large file is the larger share of an
     * open's memory.
     */
    void appendUtf8Text(std::string_view text);
    /**
     * Replaces the selection with text (at the caret when nothing is
     * selected). Not recorded for undo: the undo history is emptied.
     */
    void insertWithoutUndo(const QString& text);

    /** The whole text with each line break as U+2029 and every other character as stored. */
    QString rawText() const;

    /** The first local file a drag carries; empty when it carries none. */
    static QString droppedFile(const QMimeData* data);

signals:
    /** A file was dropped on the pane; its text is left as it was. */
    void fileDropped(const QString& path);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    /** The selection's text as plain text, read when it is asked for (see the class). */
    QMimeData* createMimeDataFromSelection() const override;

private:
    void forgetHistory();
    void withdrawPrimarySelection();

    // The last step was an undo, so the next step re-does it.
    bool m_undone = false;
};

} // namespace vorlet::ui
