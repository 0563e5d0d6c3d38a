// Vorlet — Find, Find Next, Find Previous, Replace and Replace All in the
// Windows editor: the editor's search conversation over the pane, the
// system's find and replace dialogs and the status bar.
// SPDX-License-Identifier: MIT
#pragma once

#include "win32/systemheaders.h"

#include <commdlg.h>

#include <functional>
#include <string>

#include "editor/searchconversation.h"

namespace vorlet::win32 {

class EditPane;

/**
 * The main window's search: the system's find or replace dialog (modeless,
 * one at a time), the pane searched with its own search, and the outcome
 * told in the status bar's simple part. What the user meets is the
 * editor's SearchConversation, which this drives.
 */
class FindReplace final : private vorlet::editor::SearchEngine {
public:
    /**
     * Runs edit, which changes the pane's text in many places, as one change
     * of the text for the window: edit returns whether it changed anything.
     */
    using OneChange = std::function<void(const std::function<bool()>& edit)>;

    /** Dialogs owned by owner, searching pane, notes in statusBar. */
    FindReplace(HWND owner, EditPane& pane, HWND statusBar, OneChange asOneChange);
    ~FindReplace() override;

    FindReplace(const FindReplace&) = delete;
    FindReplace& operator=(const FindReplace&) = delete;

    vorlet::editor::SearchConversation& conversation() { return m_conversation; }

    /** Handles message when it is one the dialogs send their owner: true when it was. */
    bool handleMessage(UINT message, LPARAM lParam);

    /** The outcome of the last search as the status bar shows it ("" when found without wrapping). */
    const std::wstring& statusNote() const { return m_note; }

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

    void closeDialog();
    void onDialogMessage(const FINDREPLACEW& request);

    HWND m_owner;
    EditPane& m_pane;
    HWND m_statusBar;
    OneChange m_asOneChange;
    // The message the dialogs send their owner.
    UINT m_message;
    // The dialog while one is open, and the request it fills in: the
    // buffers hold what to find and the replacement also while it is closed.
    HWND m_dialog = nullptr;
    bool m_dialogIsReplace = false;
    FINDREPLACEW m_request{};
    std::wstring m_findWhat = std::wstring(256, L'\0');
    std::wstring m_replaceWith = std::wstring(256, L'\0');
    std::wstring m_note;
    vorlet::editor::SearchConversation m_conversation{*this};
};

} // namespace vorlet::win32
