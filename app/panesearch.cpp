// Vorlet — Find and Replace All over the editing pane, with its document's
// own search.
// SPDX-License-Identifier: MIT
#include "app/panesearch.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

namespace vorlet::ui {
namespace {

QTextDocument::FindFlags flagsOf(const SearchRequest& request, bool backward)
{
    QTextDocument::FindFlags flags;
    if (request.matchCase)
        flags |= QTextDocument::FindCaseSensitively;
    if (request.wholeWord)
        flags |= QTextDocument::FindWholeWords;
    if (backward)
        flags |= QTextDocument::FindBackward;
    return flags;
}

} // namespace

// A search from the selection's start finds just the selection.
bool selectionIsOccurrenceInPane(const QPlainTextEdit& pane, const SearchRequest& request)
{
    const QTextCursor selection = pane.textCursor();
    if (!selection.hasSelection())
        return false;
    QTextCursor at = pane.textCursor();
    at.setPosition(selection.selectionStart());
    const QTextCursor found = pane.document()->find(request.text, at, flagsOf(request, false));
    return !found.isNull() && found.selectionStart() == selection.selectionStart() &&
        found.selectionEnd() == selection.selectionEnd();
}

SearchOutcome findInPane(QPlainTextEdit& pane, const SearchRequest& request)
{
    if (request.text.isEmpty())
        return SearchOutcome::NotFound;
    QTextDocument* document = pane.document();
    const QTextDocument::FindFlags flags = flagsOf(request, request.backward);
    // Forward from the end of the selection, backward from its start, so an
    // occurrence just found is passed over.
    QTextCursor from = pane.textCursor();
    from.setPosition(request.backward ? from.selectionStart() : from.selectionEnd());
    QTextCursor found = document->find(request.text, from, flags);
    SearchOutcome outcome = SearchOutcome::Found;
    if (found.isNull()) {
        QTextCursor other(document);
        other.movePosition(request.backward ? QTextCursor::End : QTextCursor::Start);
        found = document->find(request.text, other, flags);
        if (found.isNull())
            return SearchOutcome::NotFound;
        outcome = SearchOutcome::FoundWrapped;
    }
    pane.setTextCursor(found);
    pane.ensureCursorVisible();
    return outcome;
}

qsizetype replaceAllInPane(QPlainTextEdit& pane, const SearchRequest& request, const QString& replacement)
{
    if (pane.isReadOnly() || request.text.isEmpty())
        return 0;
    QTextDocument* document = pane.document();
    const QTextDocument::FindFlags flags = flagsOf(request, false);
    // One edit block: one step for Undo, and the document reports its change
    // (and lays out what changed) once, at the end.
    QTextCursor edit(document);
    qsizetype count = 0;
    QTextCursor at(document);
    edit.beginEditBlock();
    for (;;) {
        QTextCursor found = document->find(request.text, at, flags);
        if (found.isNull())
            break;
        found.insertText(replacement);
        at = found;
        ++count;
    }
    edit.endEditBlock();
    if (count > 0)
        pane.setTextCursor(at);
    return count;
}

} // namespace vorlet::ui
