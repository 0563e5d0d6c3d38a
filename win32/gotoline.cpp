// Vorlet — the Go To Line dialog of the Windows editor.
// SPDX-License-Identifier: MIT
#include "win32/gotoline.h"

#include <algorithm>
#include <cwchar>
#include <string>

using namespace vorlet::win32;

namespace {

// Places in pixels at 96 DPI; a text that needs more room widens its control.
constexpr int MARGIN = 8;
constexpr int FIELD_WIDTH = 224;
constexpr int FIELD_HEIGHT = 21;
constexpr int BUTTON_WIDTH = 75;
constexpr int BUTTON_HEIGHT = 25;
constexpr int GAP = 6;

constexpr int ID_LINE = 100;

std::wstring labelText(int lineCount)
{
    return L"&Line number (1 to " + std::to_wstring(lineCount) + L"):";
}

} // namespace

TfrmGoTo::TfrmGoTo(HWND owner)
    // A fixed dialog frame with a close button.
    : DialogWindow(owner, WS_SYSMENU | DS_MODALFRAME, L"Go To Line")
{
    create();
}

void TfrmGoTo::createControls()
{
    lblLine = addControl(L"STATIC", labelText(1), SS_LEFT, -1);
    edLine = addControl(L"EDIT", L"", WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL, ID_LINE, WS_EX_CLIENTEDGE);
    btnOK = addControl(L"BUTTON", L"OK", WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK);
    btnCancel = addControl(L"BUTTON", L"Cancel", WS_TABSTOP | BS_PUSHBUTTON, IDCANCEL);
    SendMessageW(handle(), DM_SETDEFID, IDOK, 0);
}

void TfrmGoTo::placeControls()
{
    const std::wstring label = labelText(m_lineCount);
    const SIZE labelSize = textExtent(label);
    const int width = std::max<int>(px(FIELD_WIDTH), labelSize.cx);
    int top = px(MARGIN);
    place(lblLine, px(MARGIN), top, width, labelSize.cy);
    top += labelSize.cy + px(GAP) / 2;
    const SIZE digits = textExtent(L"0123456789");
    const int fieldHeight = std::max<int>(px(FIELD_HEIGHT), digits.cy + px(6));
    place(edLine, px(MARGIN), top, width, fieldHeight);
    top += fieldHeight + px(GAP) * 2;
    const SIZE cancel = textExtent(L"Cancel");
    const int buttonWidth = std::max<int>(px(BUTTON_WIDTH), cancel.cx + px(16));
    const int buttonHeight = std::max<int>(px(BUTTON_HEIGHT), cancel.cy + px(10));
    const int right = px(MARGIN) + width;
    place(btnCancel, right - buttonWidth, top, buttonWidth, buttonHeight);
    place(btnOK, right - 2 * buttonWidth - px(GAP), top, buttonWidth, buttonHeight);
    setClientSize(right + px(MARGIN), top + buttonHeight + px(MARGIN));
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
    SetWindowTextW(lblLine, labelText(m_lineCount).c_str());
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
