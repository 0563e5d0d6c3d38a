// Vorlet — Find and Replace in the main window.
// SPDX-License-Identifier: MIT
#include "app/findreplace.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTextCursor>

#include "app/finddialog.h"
#include "app/panesearch.h"

namespace vorlet::ui {

using vorlet::editor::SearchOutcome;
using vorlet::editor::SearchQuery;
using vorlet::editor::TextSearch;

namespace {

// Carries a search's text, case and whole-word choices and its direction over into the request the
// pane search takes; the text is read as UTF-8 by fromStdString.
SearchRequest requestFor(const TextSearch<char>& search)
{
    return SearchRequest{QString::fromStdString(search.what), search.matchCase, search.wholeWord, search.backward};
}

} // namespace

FindReplace::FindReplace(QPlainTextEdit& pane, FindDialog& dialog, QStatusBar& statusBar)
    : m_pane(pane), m_dialog(dialog), m_statusBar(statusBar)
{
    // Each dialog button hands the dialog's current case and whole-word choices to the
    // conversation. The dialog is the connection's context, so the lambdas stop being called once
    // the dialog is destroyed.
    QObject::connect(&dialog, &FindDialog::findRequested, &dialog, [this](bool backward) {
        const SearchRequest shown = m_dialog.request();
        m_conversation.dialogRequest(vorlet::editor::DialogRequest::FindNext, shown.matchCase, shown.wholeWord,
                                     backward);
    });
    QObject::connect(&dialog, &FindDialog::replaceRequested, &dialog, [this] {
        const SearchRequest shown = m_dialog.request();
        // Only Find Next and Find Previous carry a direction; Replace and Replace All pass {} in
        // its place.
        m_conversation.dialogRequest(vorlet::editor::DialogRequest::Replace, shown.matchCase, shown.wholeWord, {});
    });
    QObject::connect(&dialog, &FindDialog::replaceAllRequested, &dialog, [this] {
        const SearchRequest shown = m_dialog.request();
        m_conversation.dialogRequest(vorlet::editor::DialogRequest::ReplaceAll, shown.matchCase, shown.wholeWord, {});
    });
}

std::string FindReplace::selectedText() const
{
    // The document separates the selection's lines with U+2029.
    QString selected = m_pane.textCursor().selectedText();
    // The conversation receives the selection with its lines separated by '\n' rather than U+2029.
    selected.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return selected.toStdString();
}

void FindReplace::showDialog(bool replace, const std::string& seed)
{
    m_dialog.showFor(replace, QString::fromStdString(seed));
}

SearchQuery FindReplace::query() const
{
    // What the dialog shows now, also when it is closed.
    const SearchRequest shown = m_dialog.request();
    // The replacement is also read from the dialog, so it always pairs with the search text the
    // dialog shows.
    return SearchQuery{shown.text.toStdString(), m_dialog.replacement().toStdString(), shown.matchCase,
                       shown.wholeWord};
}

bool FindReplace::isReadOnly() const
{
    return m_pane.isReadOnly();
}

SearchOutcome FindReplace::find(const TextSearch<char>& search)
{
    return findInPane(m_pane, requestFor(search));
}

bool FindReplace::selectionIsOccurrence(const TextSearch<char>& search) const
{
    return selectionIsOccurrenceInPane(m_pane, requestFor(search));
}

void FindReplace::replaceSelection(const std::string& text)
{
    QTextCursor selection = m_pane.textCursor();
    // Inserting through a cursor that has a selection replaces the selected text. Setting the
    // cursor back on the pane leaves the caret after the inserted text.
    selection.insertText(QString::fromStdString(text));
    m_pane.setTextCursor(selection);
}

size_t FindReplace::replaceAll(const TextSearch<char>& search, const std::string& replacement)
{
    // The pane's own Replace All does the replacing, and its count is converted to size_t for the
    // conversation.
    return static_cast<size_t>(replaceAllInPane(m_pane, requestFor(search), QString::fromStdString(replacement)));
}

void FindReplace::showNote(const std::string& note)
{
    // An empty note clears the status bar instead of showing an empty message, so the caret
    // position label can be seen again.
    if (note.empty())
        m_statusBar.clearMessage();
    else
        m_statusBar.showMessage(QString::fromStdString(note));
}

void FindReplace::beep()
{
    QApplication::beep();
}

} // namespace vorlet::ui
