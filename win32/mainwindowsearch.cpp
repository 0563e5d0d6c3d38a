// Vorlet — Find, Replace and Go To in the Windows editor's main window: the
// system's own find and replace dialogs (modeless), searching the pane's
// text with the editor's search routine, and the Go To Line dialog.
// SPDX-License-Identifier: MIT
#include "win32/mainwindow.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "editor/messages.h"
#include "win32/gotoline.h"
#include "win32/messageloop.h"
#include "win32/panesearch.h"
#include "win32/widetext.h"

using namespace vorlet::win32;
namespace messages = vorlet::editor::messages;

namespace {

// The pane's selection as offsets into its text.
std::pair<size_t, size_t> selection(HWND pane)
{
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(pane, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
}

void select(HWND pane, size_t start, size_t end)
{
    SendMessageW(pane, EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
    SendMessageW(pane, EM_SCROLLCARET, 0, 0);
}

bool readOnly(HWND pane)
{
    return (GetWindowLongPtrW(pane, GWL_STYLE) & ES_READONLY) != 0;
}

// A copy of the pane's text, wiped when it goes: it is the document's plaintext.
struct PaneTextCopy {
    std::wstring text;
    explicit PaneTextCopy(std::wstring taken) : text(std::move(taken)) { }
    ~PaneTextCopy() { wipeWide(text); }
    PaneTextCopy(const PaneTextCopy&) = delete;
    PaneTextCopy& operator=(const PaneTextCopy&) = delete;
};

} // namespace

void TfrmMain::showFindDialog(bool replace)
{
    if (!m_findMessage) {
        m_findMessage = RegisterWindowMessageW(FINDMSGSTRING);
        m_findRequest.Flags = FR_DOWN;
    }
    if (m_findDialog && m_findIsReplace == replace) {
        SetActiveWindow(m_findDialog);
        return;
    }
    // The other of the two dialogs gives way.
    closeFindDialog();
    // The selection, when it lies within one line, is what to find.
    const auto [start, end] = selection(mTxt);
    if (start < end && end - start < m_findWhat.size()) {
        PaneTextCopy text(paneText());
        const std::wstring_view selected = std::wstring_view(text.text).substr(start, end - start);
        if (selected.find_first_of(L"\r\n") == std::wstring_view::npos) {
            std::fill(m_findWhat.begin(), m_findWhat.end(), L'\0');
            std::copy(selected.begin(), selected.end(), m_findWhat.begin());
        }
    }
    m_findRequest.lStructSize = sizeof(m_findRequest);
    m_findRequest.hwndOwner = m_window;
    m_findRequest.lpstrFindWhat = m_findWhat.data();
    m_findRequest.wFindWhatLen = static_cast<WORD>(m_findWhat.size());
    m_findRequest.lpstrReplaceWith = m_replaceWith.data();
    m_findRequest.wReplaceWithLen = static_cast<WORD>(m_replaceWith.size());
    // Match case, whole word and the direction stay as last chosen.
    m_findRequest.Flags &= FR_MATCHCASE | FR_WHOLEWORD | FR_DOWN;
    m_findIsReplace = replace;
    m_findDialog = replace ? ReplaceTextW(&m_findRequest) : FindTextW(&m_findRequest);
    setModelessWindow(m_findDialog);
}

void TfrmMain::closeFindDialog()
{
    if (!m_findDialog)
        return;
    HWND dialog = std::exchange(m_findDialog, nullptr);
    setModelessWindow(nullptr);
    DestroyWindow(dialog);
}

void TfrmMain::onFindMessage(const FINDREPLACEW& request)
{
    // The replace dialog has no direction and clears it: searching down
    // stays the direction the find dialog opens with.
    if (m_findIsReplace)
        m_findRequest.Flags |= FR_DOWN;
    if (request.Flags & FR_DIALOGTERM) {
        m_findDialog = nullptr;
        setModelessWindow(nullptr);
        SetFocus(mTxt);
        return;
    }
    if (request.Flags & FR_FINDNEXT)
        searchPane(!m_findIsReplace && (request.Flags & FR_DOWN) == 0);
    else if (request.Flags & FR_REPLACE)
        replaceSelection();
    else if (request.Flags & FR_REPLACEALL)
        replaceAll();
}

vorlet::editor::TextSearch<wchar_t> TfrmMain::currentSearch(bool backward) const
{
    vorlet::editor::TextSearch<wchar_t> search;
    search.what = m_findWhat.c_str();
    search.matchCase = (m_findRequest.Flags & FR_MATCHCASE) != 0;
    search.wholeWord = (m_findRequest.Flags & FR_WHOLEWORD) != 0;
    search.backward = backward;
    return search;
}

void TfrmMain::Find1Click()
{
    showFindDialog(false);
}

void TfrmMain::Replace1Click()
{
    showFindDialog(true);
}

void TfrmMain::FindNext1Click()
{
    // Nothing searched for yet: Find asks what.
    if (m_findWhat[0] == L'\0')
        Find1Click();
    else
        searchPane(false);
}

void TfrmMain::FindPrevious1Click()
{
    if (m_findWhat[0] == L'\0')
        Find1Click();
    else
        searchPane(true);
}

void TfrmMain::searchPane(bool backward)
{
    const auto search = currentSearch(backward);
    const auto [start, end] = selection(mTxt);
    PaneTextCopy text(paneText());
    const auto found = vorlet::editor::findInText(std::wstring_view(text.text), start, end, search,
                                                  systemCharacterRules());
    if (!found) {
        showSearchNote(toWide(messages::cannotFind(toUtf8(search.what))));
        MessageBeep(MB_ICONINFORMATION);
        return;
    }
    select(mTxt, found->start, found->start + found->length);
    if (!found->wrapped)
        showSearchNote(L"");
    else
        showSearchNote(toWide(backward ? messages::kSearchWrappedToEnd : messages::kSearchWrappedToStart));
}

void TfrmMain::replaceSelection()
{
    if (readOnly(mTxt))
        return;
    const auto search = currentSearch(false);
    const auto [start, end] = selection(mTxt);
    bool matches = false;
    {
        PaneTextCopy text(paneText());
        matches = selectionMatches(text.text, start, end, search);
    }
    // Only an occurrence is replaced; otherwise Replace finds the next one.
    if (matches)
        SendMessageW(mTxt, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(m_replaceWith.c_str()));
    searchPane(false);
}

size_t TfrmMain::replaceAllInPane(const vorlet::editor::TextSearch<wchar_t>& search, const std::wstring& replacement)
{
    if (readOnly(mTxt) || search.what.empty())
        return 0;
    auto replaced = [&] {
        PaneTextCopy text(paneText());
        return vorlet::editor::replaceAllInText(std::wstring_view(text.text), search, std::wstring_view(replacement),
                                                systemCharacterRules());
    }();
    if (replaced.count > 0) {
        // One replacement of the whole text: one step for the pane's undo,
        // and one layout of the new text.
        SendMessageW(mTxt, WM_SETREDRAW, FALSE, 0);
        SendMessageW(mTxt, EM_SETSEL, 0, -1);
        SendMessageW(mTxt, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(replaced.text.c_str()));
        SendMessageW(mTxt, WM_SETREDRAW, TRUE, 0);
        select(mTxt, 0, 0);
        InvalidateRect(mTxt, nullptr, TRUE);
    }
    wipeWide(replaced.text);
    return replaced.count;
}

void TfrmMain::replaceAll()
{
    const auto search = currentSearch(false);
    const size_t count = replaceAllInPane(search, m_replaceWith.c_str());
    if (count == 0) {
        showSearchNote(toWide(messages::cannotFind(toUtf8(search.what))));
        MessageBeep(MB_ICONINFORMATION);
    } else {
        showSearchNote(toWide(messages::replacedAll(static_cast<long long>(count))));
    }
}

void TfrmMain::showSearchNote(const std::wstring& note)
{
    m_statusNote = note;
    SendMessageW(sbar, SB_SETTEXTW, SB_SIMPLEID, reinterpret_cast<LPARAM>(m_statusNote.c_str()));
}

std::wstring TfrmMain::statusNote() const
{
    return m_statusNote;
}

void TfrmMain::GoTo1Click()
{
    if (!m_goTo)
        m_goTo = std::make_unique<TfrmGoTo>(m_window);
    int current = 1;
    int count = 1;
    {
        PaneTextCopy text(paneText());
        current = lineAt(text.text, selection(mTxt).first);
        count = lineCount(text.text);
    }
    if (const auto line = m_goTo->ask(current, count))
        goToLine(*line);
}

void TfrmMain::goToLine(int line)
{
    PaneTextCopy text(paneText());
    if (const auto start = lineStart(text.text, line))
        select(mTxt, *start, *start);
}

void TfrmMain::Delete1Click()
{
    SendMessageW(mTxt, WM_CLEAR, 0, 0);
}
