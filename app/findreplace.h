// Vorlet — Find, Find Next, Find Previous, Replace and Replace All in the
// main window: the editor's search conversation over the pane, the find
// dialog and the status bar.
// SPDX-License-Identifier: MIT
#pragma once

#include "editor/searchconversation.h"

class QPlainTextEdit;
class QStatusBar;

namespace vorlet::ui {

class FindDialog;

/**
 * The search of the main window: the pane searched with the document's own
 * search, the Find dialog asking, the status bar telling the outcome. What
 * the user meets is the editor's SearchConversation, which this drives.
 */
class FindReplace final : private vorlet::editor::SearchEngine {
public:
    /** Searches pane; answers dialog's requests; notes in statusBar. */
    FindReplace(QPlainTextEdit& pane, FindDialog& dialog, QStatusBar& statusBar);

    FindReplace(const FindReplace&) = delete;
    FindReplace& operator=(const FindReplace&) = delete;

    vorlet::editor::SearchConversation& conversation() { return m_conversation; }

private:
    std::string selectedText() const override;
    void showDialog(bool replace, const std::string& seed) override;
    vorlet::editor::SearchQuery query() const override;
    bool isReadOnly() const override;
    vorlet::editor::SearchOutcome find(const vorlet::editor::TextSearch<char>& search) override;
    bool selectionIsOccurrence(const vorlet::editor::TextSearch<char>& search) const override;
    void replaceSelection(const std::string& text) override;
    size_t replaceAll(const vorlet::editor::TextSearch<char>& search, const std::string& replacement) override;
    void showNote(const std::string& note) override;
    void beep() override;

    QPlainTextEdit& m_pane;
    FindDialog& m_dialog;
    QStatusBar& m_statusBar;
    vorlet::editor::SearchConversation m_conversation{*this};
};

} // namespace vorlet::ui
