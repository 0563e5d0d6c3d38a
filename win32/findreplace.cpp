// Vorlet — Find and Replace in the Windows editor.
// SPDX-License-Identifier: MIT
#include "win32/findreplace.h"

#include <commctrl.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "win32/editpane.h"
#include "win32/messageloop.h"
#include "win32/widetext.h"

namespace vorlet::win32 {

using vorlet::editor::DialogRequest;
using vorlet::editor::SearchOutcome;
using vorlet::editor::SearchQuery;
using vorlet::editor::TextSearch;

FindReplace::FindReplace(HWND owner, EditPane& pane, HWND statusBar, OneChange asOneChange)
    : m_owner(owner),
      m_pane(pane),
      m_statusBar(statusBar),
      m_asOneChange(std::move(asOneChange)),
      m_message(RegisterWindowMessageW(FINDMSGSTRING))
{
}

// The open dialog writes into m_findWhat and m_replaceWith through m_request, so it is closed
// before those buffers go.
FindReplace::~FindReplace()
{
    closeDialog();
}

bool FindReplace::handleMessage(UINT message, LPARAM lParam)
{
    // m_message is 0 when registering the message failed; then no message, WM_NULL included, is
    // taken as a dialog's.
    if (m_message == 0 || message != m_message)
        return false;
    // lParam points to the FINDREPLACEW that the dialog was created with, which is m_request.
    onDialogMessage(*reinterpret_cast<const FINDREPLACEW*>(lParam));
    return true;
}

void FindReplace::onDialogMessage(const FINDREPLACEW& request)
{
    // The dialog is closing: the handle is dropped, the message loop stops routing keys to it, and
    // the pane gets the focus back.
    if (request.Flags & FR_DIALOGTERM) {
        m_dialog = nullptr;
        setModelessWindow(nullptr);
        SetFocus(m_pane.handle());
        return;
    }
    // A dialog that closes may clear its flags, so the choices are taken
    // from a request only; the replace dialog shows no direction.
    const bool matchCase = (request.Flags & FR_MATCHCASE) != 0;
    const bool wholeWord = (request.Flags & FR_WHOLEWORD) != 0;
    std::optional<bool> up;
    // For the replace dialog, up stays empty, since that dialog gives no direction.
    if (!m_dialogIsReplace)
        up = (request.Flags & FR_DOWN) == 0;
    // FR_FINDNEXT is tested first, so a request with several of these flags counts as Find Next.
    if (request.Flags & FR_FINDNEXT)
        m_conversation.dialogRequest(DialogRequest::FindNext, matchCase, wholeWord, up);
    else if (request.Flags & FR_REPLACE)
        m_conversation.dialogRequest(DialogRequest::Replace, matchCase, wholeWord, up);
    else if (request.Flags & FR_REPLACEALL)
        m_conversation.dialogRequest(DialogRequest::ReplaceAll, matchCase, wholeWord, up);
}

std::string FindReplace::selectedText() const
{
    // A selection longer than the dialog takes is not read at all (UTF-8
    // takes at most four bytes for each of its characters).
    const auto [start, end] = m_pane.selection();
    // m_findWhat holds 256 units, so a selection of 1024 bytes or more, like an empty one, gives
    // no text to seed the dialog.
    if (start >= end || end - start >= 4 * m_findWhat.size())
        return {};
    return m_pane.selectedText();
}

void FindReplace::showDialog(bool replace, const std::string& seed)
{
    // A second call for the same kind of dialog only brings the open one forward; asking for the
    // other kind closes it and opens a new one.
    if (m_dialog && m_dialogIsReplace == replace) {
        SetActiveWindow(m_dialog);
        return;
    }
    // The other of the two dialogs gives way.
    closeDialog();
    if (!seed.empty()) {
        std::wstring wide = toWide(seed);
        // The seed is taken only when it leaves room for the terminating null: at most 255 UTF-16
        // units. The buffer is zeroed first so no tail of a longer earlier text remains. A longer
        // seed leaves the previous text as it was.
        if (wide.size() < m_findWhat.size()) {
            std::fill(m_findWhat.begin(), m_findWhat.end(), L'\0');
            std::copy(wide.begin(), wide.end(), m_findWhat.begin());
        }
        // The temporary wide copy of the selected text is overwritten before it is freed.
        wipeWide(wide);
    }
    const vorlet::editor::SearchChoices& choices = m_conversation.choices();
    m_request.lStructSize = sizeof(m_request);
    m_request.hwndOwner = m_owner;
    m_request.lpstrFindWhat = m_findWhat.data();
    m_request.wFindWhatLen = static_cast<WORD>(m_findWhat.size());
    m_request.lpstrReplaceWith = m_replaceWith.data();
    m_request.wReplaceWithLen = static_cast<WORD>(m_replaceWith.size());
    m_request.Flags = (choices.matchCase ? FR_MATCHCASE : 0) | (choices.wholeWord ? FR_WHOLEWORD : 0) |
        (choices.up ? 0 : FR_DOWN);
    m_dialogIsReplace = replace;
    // The dialog functions return null when they fail, so then no dialog is open and none is
    // routed.
    m_dialog = replace ? ReplaceTextW(&m_request) : FindTextW(&m_request);
    setModelessWindow(m_dialog);
}

void FindReplace::closeDialog()
{
    if (!m_dialog)
        return;
    // m_dialog is cleared before the window is destroyed, so code run while it is destroyed sees
    // no open dialog.
    HWND dialog = std::exchange(m_dialog, nullptr);
    setModelessWindow(nullptr);
    DestroyWindow(dialog);
}

SearchQuery FindReplace::query() const
{
    const vorlet::editor::SearchChoices& choices = m_conversation.choices();
    // c_str stops each conversion at the first null, so the buffers' null padding is not part of
    // the query.
    return SearchQuery{toUtf8(m_findWhat.c_str()), toUtf8(m_replaceWith.c_str()), choices.matchCase, choices.wholeWord};
}

bool FindReplace::isReadOnly() const
{
    return m_pane.readOnly();
}

SearchOutcome FindReplace::find(const TextSearch<char>& search)
{
    const auto found = m_pane.find(search);
    if (!found)
        return SearchOutcome::NotFound;
    m_pane.select(found->start, found->start + found->length);
    return found->wrapped ? SearchOutcome::FoundWrapped : SearchOutcome::Found;
}

bool FindReplace::selectionIsOccurrence(const TextSearch<char>& search) const
{
    return m_pane.selectionMatches(search);
}

void FindReplace::replaceSelection(const std::string& text)
{
    // True makes this a user's edit: it is one undo step rather than emptying the history.
    m_pane.replaceSelection(text, true);
}

size_t FindReplace::replaceAll(const TextSearch<char>& search, const std::string& replacement)
{
    size_t count = 0;
    // Each replacement reports a change; the window takes them as one.
    m_asOneChange([&] {
        count = m_pane.replaceAll(search, replacement);
        return count > 0;
    });
    return count;
}

void FindReplace::showNote(const std::string& note)
{
    m_note = toWide(note);
    // The text is kept in m_note, which statusNote also returns.
    SendMessageW(m_statusBar, SB_SETTEXTW, SB_SIMPLEID, reinterpret_cast<LPARAM>(m_note.c_str()));
}

void FindReplace::beep()
{
    MessageBeep(MB_ICONINFORMATION);
}

} // namespace vorlet::win32
