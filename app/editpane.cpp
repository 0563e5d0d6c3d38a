// Vorlet — the editing pane.
// SPDX-License-Identifier: MIT
#include "app/editpane.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace vorlet::ui {

EditPane::EditPane(QWidget* parent) : QPlainTextEdit(parent)
{
    // A new edit (not an undo or redo) starts a new step to undo.
    connect(document(), &QTextDocument::undoCommandAdded, this, [this] { m_undone = false; });
}

// The document keeps a whole stack of steps; only its top is ever reached:
// undo takes it off, and the next step puts it back with redo.
void EditPane::undoStep()
{
    QTextDocument* doc = document();
    if (m_undone && doc->isRedoAvailable()) {
        doc->redo();
        m_undone = false;
    } else if (doc->isUndoAvailable()) {
        doc->undo();
        m_undone = true;
    }
    ensureCursorVisible();
}

bool EditPane::canUndoStep() const
{
    const QTextDocument* doc = document();
    return doc->isUndoAvailable() || (m_undone && doc->isRedoAvailable());
}

void EditPane::clearText()
{
    if (!document()->isEmpty())
        clear();
    forgetHistory();
}

void EditPane::appendText(const QString& text)
{
    if (!text.isEmpty()) {
        if (document()->isEmpty()) {
            // One setPlainText lays the text out once; inserting it piece by
            // piece would be far slower for a large file.
            setPlainText(text);
        } else {
            QTextCursor end(document());
            end.movePosition(QTextCursor::End);
            end.insertText(text);
        }
    }
    forgetHistory();
}

void EditPane::insertWithoutUndo(const QString& text)
{
    textCursor().insertText(text);
    ensureCursorVisible();
    forgetHistory();
}

QString EditPane::rawText() const
{
    // toPlainText would turn no-break spaces into spaces; the file keeps them.
    return document()->toRawText();
}

void EditPane::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Undo)) {
        undoStep();
        return;
    }
    if (event->matches(QKeySequence::Redo)) {
        // There is no stack to redo: only the undone step comes back.
        if (m_undone)
            undoStep();
        return;
    }
    if (event->matches(QKeySequence::InsertLineSeparator)) {
        // A line separator would be neither a line break of the file nor
        // visibly different from one.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QPlainTextEdit::keyPressEvent(&enter);
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void EditPane::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu(event->pos());
    for (QAction* action : menu->actions()) {
        if (action->objectName() == QLatin1String("edit-undo")) {
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, &EditPane::undoStep);
            action->setEnabled(canUndoStep() && !isReadOnly());
        } else if (action->objectName() == QLatin1String("edit-redo")) {
            menu->removeAction(action);
        }
    }
    menu->exec(event->globalPos());
    delete menu;
}

QString EditPane::droppedFile(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return {};
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            return url.toLocalFile();
    }
    return {};
}

// A dragged file is opened, not inserted as its name; dragged text goes into
// the pane as usual.
void EditPane::dragEnterEvent(QDragEnterEvent* event)
{
    if (droppedFile(event->mimeData()).isEmpty()) {
        QPlainTextEdit::dragEnterEvent(event);
        return;
    }
    event->acceptProposedAction();
}

void EditPane::dragMoveEvent(QDragMoveEvent* event)
{
    if (droppedFile(event->mimeData()).isEmpty()) {
        QPlainTextEdit::dragMoveEvent(event);
        return;
    }
    event->acceptProposedAction();
}

void EditPane::dropEvent(QDropEvent* event)
{
    const QString file = droppedFile(event->mimeData());
    if (file.isEmpty()) {
        QPlainTextEdit::dropEvent(event);
        return;
    }
    event->acceptProposedAction();
    emit fileDropped(file);
}

void EditPane::forgetHistory()
{
    document()->clearUndoRedoStacks();
    m_undone = false;
}

} // namespace vorlet::ui
