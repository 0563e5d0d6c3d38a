// Vorlet — Find, Replace and Go To in the Windows editor's main window: the
// system's own find and replace dialogs (modeless), searching the pane's
// text with the pane's own search, and the Go To Line dialog.
// SPDX-License-Identifier: MIT
#include "win32/mainwindow.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "editor/messages.h"
#include "win32/editpane.h"
#include "win32/gotoline.h"
#include "win32/messageloop.h"
#include "win32/widetext.h"

using namespace vorlet::win32;
namespace messages = vorlet::editor::messages;

void TfrmMain::showFindDialog(bool replace)
{
    if (!m_findMessage)
        m_findMessage = RegisterWindowMessageW(FINDMSGSTRING);
    if (m_findDialog && m_findIsReplace == replace) {
        SetActiveWindow(m_findDialog);
        return;
    }
    // The other of the two dialogs gives way.
    closeFindDialog();
    // The selection, when it lies within one line, is what to find.
    const auto [start, end] = mTxt->selection();
    if (start < end && end - start < 4 * m_findWhat.size()) {
        std::wstring selected = toWide(mTxt->selectedText());
        if (selected.size() < m_findWhat.size() && selected.find_first_of(L"\r\n") == std::wstring::npos) {
            std::fill(m_findWhat.begin(), m_findWhat.end(), L'\0');
            std::copy(selected.begin(), selected.end(), m_findWhat.begin());
        }
        wipeWide(selected);
    }
    m_findRequest.lStructSize = sizeof(m_findRequest);
    m_findRequest.hwndOwner = m_window;
    m_findRequest.lpstrFindWhat = m_findWhat.data();
    m_findRequest.wFindWhatLen = static_cast<WORD>(m_findWhat.size());
    m_findRequest.lpstrReplaceWith = m_replaceWith.data();
    m_findRequest.wReplaceWithLen = static_cast<WORD>(m_replaceWith.size());
    // Match case, whole word and the direction as last chosen.
    m_findRequest.Flags = m_findChoices;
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
    // A dialog that closes (Cancel, Escape) may clear its flags, and the
    // replace dialog has no direction: the choices are taken only from a
    // search or a replacement, the direction only from the find dialog.
    if (request.Flags & (FR_FINDNEXT | FR_REPLACE | FR_REPLACEALL)) {
        const DWORD direction = m_findIsReplace ? (m_findChoices & FR_DOWN) : (request.Flags & FR_DOWN);
        m_findChoices = (request.Flags & (FR_MATCHCASE | FR_WHOLEWORD)) | direction;
    }
    if (request.Flags & FR_DIALOGTERM) {
        m_findDialog = nullptr;
        setModelessWindow(nullptr);
        SetFocus(mTxt->handle());
        return;
    }
    // The replace dialog searches down.
    if (request.Flags & FR_FINDNEXT)
        searchPane(!m_findIsReplace && (m_findChoices & FR_DOWN) == 0);
    else if (request.Flags & FR_REPLACE)
        replaceSelection();
    else if (request.Flags & FR_REPLACEALL)
        replaceAll();
}

vorlet::editor::TextSearch<char> TfrmMain::currentSearch(bool backward) const
{
    vorlet::editor::TextSearch<char> search;
    search.what = toUtf8(m_findWhat.c_str());
    search.matchCase = (m_findChoices & FR_MATCHCASE) != 0;
    search.wholeWord = (m_findChoices & FR_WHOLEWORD) != 0;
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
    const auto found = mTxt->find(search);
    if (!found) {
        showSearchNote(toWide(messages::cannotFind(search.what)));
        MessageBeep(MB_ICONINFORMATION);
        return;
    }
    mTxt->select(found->start, found->start + found->length);
    if (!found->wrapped)
        showSearchNote(L"");
    else
        showSearchNote(toWide(backward ? messages::kSearchWrappedToEnd : messages::kSearchWrappedToStart));
}

void TfrmMain::replaceSelection()
{
    if (mTxt->readOnly())
        return;
    // Only an occurrence is replaced; otherwise Replace finds the next one.
    if (mTxt->selectionMatches(currentSearch(false)))
        mTxt->replaceSelection(toUtf8(m_replaceWith.c_str()), true);
    searchPane(false);
}

size_t TfrmMain::replaceAllInPane(const vorlet::editor::TextSearch<char>& search, std::string_view replacement)
{
    if (mTxt->readOnly() || search.what.empty())
        return 0;
    // Each replacement reports a change; the handler runs once for all.
    m_settingText = true;
    const size_t count = mTxt->replaceAll(search, replacement);
    m_settingText = false;
    if (count > 0)
        mTxtChange();
    return count;
}

void TfrmMain::replaceAll()
{
    const auto search = currentSearch(false);
    const size_t count = replaceAllInPane(search, toUtf8(m_replaceWith.c_str()));
    if (count == 0) {
        showSearchNote(toWide(messages::cannotFind(search.what)));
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
    if (const auto line = m_goTo->ask(mTxt->selectionLine(), mTxt->lineCount()))
        goToLine(*line);
}

void TfrmMain::goToLine(int line)
{
    mTxt->goToLine(line);
}

void TfrmMain::Delete1Click()
{
    mTxt->deleteSelection();
}
