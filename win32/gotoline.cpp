// Vorlet — the Go To Line dialog of the Windows editor.
// SPDX-License-Identifier: MIT
#include "win32/gotoline.h"

#include <algorithm>
#include <cwchar>
#include <string>

#include "editor/messages.h"
#include "win32/messageboxes.h"
#include "win32/widetext.h"

using namespace vorlet::win32;

namespace {

namespace forms = vorlet::editor::forms;

constexpr int ID_LINE = 100;

} // namespace

TfrmGoTo::TfrmGoTo(HWND owner)
    // A fixed dialog frame with a close button.
    : DialogWindow(owner, WS_SYSMENU | DS_MODALFRAME, forms::goToLine(1).caption)
{
    create();
}

void TfrmGoTo::createControls()
{
    const forms::Form form = forms::goToLine(1);
    lblLine = addFormControl(form, "lblLine", L"STATIC", SS_LEFT, -1);
    edLine = addFormControl(form, "edLine", L"EDIT", WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL, ID_LINE,
                            WS_EX_CLIENTEDGE);
    btnOK = addFormControl(form, "btnOK", L"BUTTON", WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK);
    btnCancel = addFormControl(form, "btnCancel", L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, IDCANCEL);
    SendMessageW(handle(), DM_SETDEFID, IDOK, 0);
}

void TfrmGoTo::placeControls()
{
    const forms::Placement placement = placeForm(forms::goToLine(m_lineCount));
    setClientSize(placement.client.width, placement.client.height);
}

void TfrmGoTo::aboutToShow()
{
    centreOnScreen();
}

HWND TfrmGoTo::firstFocus() const
{
    return edLine;
}

std::optional<int> TfrmGoTo::ask(int current, int lineCount)
{
    m_lineCount = std::max(1, lineCount);
    m_chosen.reset();
    SetWindowTextW(lblLine, toWide(forms::goToLine(m_lineCount).control("lblLine").text).c_str());
    SetWindowTextW(edLine, std::to_wstring(std::clamp(current, 1, m_lineCount)).c_str());
    SendMessageW(edLine, EM_SETSEL, 0, -1);
    showModal();
    return m_chosen;
}

void TfrmGoTo::onCommand(int id, int code, HWND)
{
    if (id == IDOK && code == BN_CLICKED) {
        wchar_t text[32] = {};
        GetWindowTextW(edLine, text, 32);
        wchar_t* end = nullptr;
        const long line = std::wcstol(text, &end, 10);
        if (end == text || *end != L'\0' || line < 1 || line > m_lineCount) {
            // Not a line of the document: the number stays for correcting.
            // One past the last line is told in a box over the dialog; no
            // number at all, or none from 1, only beeps.
            if (end != text && *end == L'\0' && line > m_lineCount)
                showInformation(handle(), toWide(vorlet::editor::messages::kLineBeyondEnd));
            else
                MessageBeep(MB_ICONWARNING);
            SetFocus(edLine);
            SendMessageW(edLine, EM_SETSEL, 0, -1);
            return;
        }
        m_chosen = static_cast<int>(line);
        endModal();
    } else if (id == IDCANCEL) {
        endModal();
    }
}

void TfrmGoTo::onCloseRequest()
{
    endModal();
}
