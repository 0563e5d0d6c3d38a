// Vorlet — Find, Replace and Replace All over the editing pane.
// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class QPlainTextEdit;

namespace vorlet::ui {

/** What a search looks for and how. */
struct SearchRequest {
    QString text;
    bool matchCase = false;
    bool wholeWord = false;
    bool backward = false;
};

/** How a search ended. */
enum class SearchOutcome {
    Found,        ///< selected, between the caret and the end (the start, backward)
    FoundWrapped, ///< selected after going on from the other end of the document
    NotFound,     ///< nowhere: the selection is left as it was
};

/**
 * Selects the next occurrence of the request's text after the selection
 * (before it, backward), going on from the other end of the document when
 * there is none.
 */
SearchOutcome findInPane(QPlainTextEdit& pane, const SearchRequest& request);

/**
 * Replace: when the selection is an occurrence of the request's text, puts
 * replacement in its place (one step for Undo); then finds the next
 * occurrence. Nothing when the pane is read-only or the text is empty.
 */
SearchOutcome replaceInPane(QPlainTextEdit& pane, const SearchRequest& request, const QString& replacement);

/**
 * Replace All: puts replacement in place of every occurrence in the whole
 * document, as one step for Undo, and returns their number. The caret ends
 * after the last replacement. Nothing when the pane is read-only or the text
 * is empty.
 */
qsizetype replaceAllInPane(QPlainTextEdit& pane, const SearchRequest& request, const QString& replacement);

} // namespace vorlet::ui
