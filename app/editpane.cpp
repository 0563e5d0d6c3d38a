// Vorlet — the editing pane.
// SPDX-License-Identifier: MIT
#include "app/editpane.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "app/panetext.h"

namespace vorlet::ui {

namespace {

// The one format the pane offers: its text is plain.
QLatin1String textPlain()
{
    return QLatin1String("text/plain");
}

// The selected text as other programs take it: each line break a line feed,
// every other character as stored (a no-break space stays one).
QString plainText(const QTextCursor& selection)
{
    QString text = selection.selectedText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

/**
 * A selection of the pane, handed to the clipboard, the primary selection or
 * a drag. It holds a cursor on the selected range rather than the text: on
 * X11 every new selection, Select All included, becomes the primary
 * selection, and a copy of the selected text for each one took seconds for
 * a document of some megabytes (14 s for Select All of 64 MiB). So the
 * primary selection reads the range's text only when a program asks for
 * it, and holds no copy of it meanwhile. On the clipboard, and in a drag
 * that drops back into the pane, the text must stay what it was when copied
 * whatever happens to the pane afterwards, so there it is taken at once.
 */
class PaneSelection final : public QMimeData {
public:
    explicit PaneSelection(const QTextCursor& selection) : m_selection(selection)
    {
        // Copy and Cut put it on the clipboard, within the call that made it.
        QClipboard* clipboard = QGuiApplication::clipboard();
        connect(clipboard, &QClipboard::changed, this, [this, clipboard](QClipboard::Mode mode) {
            if (mode != QClipboard::Selection && clipboard->mimeData(mode) == this)
                takeText();
        });
    }

    /** From now on it gives the text that the range holds now. */
    void takeText() const
    {
        if (m_taken)
            return;
        m_text = plainText(m_selection);
        m_selection = QTextCursor();
        m_taken = true;
    }

    /** It still reads its text from document. */
    bool readsFrom(const QTextDocument* document) const { return !m_taken && m_selection.document() == document; }

    QStringList formats() const override { return {textPlain()}; }
    bool hasFormat(const QString& mimeType) const override { return mimeType == textPlain(); }

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType) const override
    {
        if (mimeType != textPlain())
            return {};
        return m_taken ? m_text : plainText(m_selection);
    }

private:
    mutable QTextCursor m_selection;
    mutable QString m_text;
    mutable bool m_taken = false;
};

} // namespace

EditPane::EditPane(QWidget* parent) : QPlainTextEdit(parent)
{
    // A new edit (not an undo or redo) starts a new step to undo.
    connect(document(), &QTextDocument::undoCommandAdded, this, [this] { m_undone = false; });
}

EditPane::~EditPane()
{
    withdrawPrimarySelection();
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
    // The document's text is going: other programs cannot have it any more.
    withdrawPrimarySelection();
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

namespace {

// The pieces appendUtf8Text converts at a time: large enough that their
// number stays small, small enough to be a minor part of a large open.
constexpr size_t UTF8_PIECE = size_t(4) << 20;

// The length of the next piece of text from start: up to the last line break
// within UTF8_PIECE bytes, so no piece ends inside a character or between
// the CR and LF of one break. A line longer than that is cut before a
// character's first byte and after no CR.
size_t nextPiece(std::string_view text, size_t start)
{
    if (text.size() - start <= UTF8_PIECE)
        return text.size() - start;
    const size_t newline = text.rfind('\n', start + UTF8_PIECE - 1);
    if (newline != std::string_view::npos && newline >= start)
        return newline + 1 - start;
    size_t end = start + UTF8_PIECE;
    while (end > start + 1 && ((static_cast<unsigned char>(text[end]) & 0xC0) == 0x80 || text[end - 1] == '\r'))
        --end;
    return end - start;
}

} // namespace

void EditPane::appendUtf8Text(std::string_view text)
{
    size_t start = 0;
    if (document()->isEmpty()) {
        const size_t first = nextPiece(text, 0);
        if (first == text.size()) {
            appendText(paneTextFromUtf8(text));
            return;
        }
        // The first piece sets the text as setPlainText does (format, caret,
        // layout); its change notification is held back, the last piece
        // gives the only one.
        const QSignalBlocker quiet(this);
        setPlainText(paneTextFromUtf8(text.substr(0, first)));
        start = first;
    }
    // The rest in one edit block, so the pane lays it out once, and without
    // undo records, which would cost more than the text itself.
    QTextDocument* doc = document();
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    QTextCursor end(doc);
    end.beginEditBlock();
    while (start < text.size()) {
        const size_t length = nextPiece(text, start);
        end.movePosition(QTextCursor::End);
        end.insertText(paneTextFromUtf8(text.substr(start, length)));
        start += length;
    }
    end.endEditBlock();
    doc->setUndoRedoEnabled(undo);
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
        // Text moved within the pane leaves its old place before it is
        // inserted at the new one, so it is read first.
        if (const auto* moved = dynamic_cast<const PaneSelection*>(event->mimeData()))
            moved->takeText();
        QPlainTextEdit::dropEvent(event);
        return;
    }
    event->acceptProposedAction();
    emit fileDropped(file);
}

QMimeData* EditPane::createMimeDataFromSelection() const
{
    return new PaneSelection(textCursor());
}

void EditPane::withdrawPrimarySelection()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard || !clipboard->supportsSelection())
        return;
    const auto* offered = dynamic_cast<const PaneSelection*>(clipboard->mimeData(QClipboard::Selection));
    if (offered && offered->readsFrom(document()))
        clipboard->clear(QClipboard::Selection);
}

void EditPane::forgetHistory()
{
    document()->clearUndoRedoStacks();
    m_undone = false;
}

} // namespace vorlet::ui
