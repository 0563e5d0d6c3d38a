// Vorlet — Find and Replace All over the editing pane, with its document's
// own search.
// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include "editor/searchconversation.h"

class QPlainTextEdit;

namespace vorlet::ui {

/** What a search looks for and how. */
struct SearchRequest {
    QString text;
    bool matchCase = false;
    bool wholeWord = false;
    bool backward = false;
};

using vorlet::editor::SearchOutcome;

/**
 * Selects the next occurrence of the request's text after the selection
 * (before it, backward), going on from the other end of the document when
 * there is none.
 */
SearchOutcome findInPane(QPlainTextEdit& pane, const SearchRequest& request);

/** The selection holds exactly one occurrence of the request's text. */
bool selectionIsOccurrenceInPane(const QPlainTextEdit& pane, const SearchRequest& request);

/**
 * Replace All: puts replacement in place of every occurrence in the whole
 * document, as one step for Undo, and returns their number. The caret ends
 * after the last replacement. Nothing when the pane is read-only or the text
 * is empty.
 */
qsizetype replaceAllInPane(QPlainTextEdit& pane, const SearchRequest& request, const QString& replacement);

} // namespace vorlet::ui
