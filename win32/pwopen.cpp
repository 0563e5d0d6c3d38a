// Vorlet — the open prompt of the Windows editor.
// SPDX-License-Identifier: MIT
#include "win32/pwopen.h"

#include <algorithm>

#include "win32/passwordfield.h"

using namespace vorlet::win32;

namespace {

constexpr wchar_t MESSAGE[] = L"This file is protected by a password! Please enter your password to open this "
                              L"file. If it is incorrect, you must open this file again. ";
constexpr wchar_t PASSWORD_LABEL[] = L"Password:";

// The client area and the places of the controls in pixels at 96 DPI, when
// the font lets them keep their size; a control whose text needs more room
// grows, and what stands below it moves down.
constexpr int CLIENT_WIDTH = 387;
constexpr int CLIENT_HEIGHT = 173;
constexpr RECT MESSAGE_PLACE{4, 4, 4 + 359, 4 + 26};
constexpr POINT PASSWORD_LABEL_PLACE{81, 68};
constexpr RECT PASSWORD_FIELD{137, 64, 137 + 169, 64 + 21};
constexpr RECT OK_BUTTON{156, 132, 156 + 75, 132 + 25};
constexpr int GAP = 4;

constexpr int ID_EDPW = 100;

} // namespace

TfrmPwOpen::TfrmPwOpen(HWND owner)
    // A normal sizeable window with close, minimise and maximise buttons.
    : DialogWindow(owner, WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, L"Enter Password")
{
    create();
}

void TfrmPwOpen::createControls()
{
    // Created in the tab order: edPw, then the OK button.
    Label1 = addControl(L"STATIC", MESSAGE, SS_LEFT | SS_NOPREFIX, -1);
    Label2 = addControl(L"STATIC", PASSWORD_LABEL, SS_LEFT | SS_NOPREFIX, -1);
    edPw = addControl(L"EDIT", L"", WS_TABSTOP | ES_PASSWORD | ES_AUTOHSCROLL, ID_EDPW, WS_EX_CLIENTEDGE);
    makePasswordField(edPw);
    Button1 = addControl(L"BUTTON", L"OK", WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK);
    addCapsLockNote();
    SendMessageW(handle(), DM_SETDEFID, IDOK, 0);
}

void TfrmPwOpen::placeControls()
{
    const int messageWidth = px(MESSAGE_PLACE.right - MESSAGE_PLACE.left);
    const int messageHeight = std::max<int>(px(MESSAGE_PLACE.bottom - MESSAGE_PLACE.top),
                                            wrappedHeight(MESSAGE, messageWidth));
    place(Label1, px(MESSAGE_PLACE.left), px(MESSAGE_PLACE.top), messageWidth, messageHeight);

    const int fieldTop = std::max<int>(px(PASSWORD_FIELD.top), px(MESSAGE_PLACE.top) + messageHeight + px(GAP));
    const int fieldBottom = placeFieldRow(edPw, Label2, PASSWORD_LABEL, PASSWORD_FIELD, PASSWORD_LABEL_PLACE, fieldTop);

    const int below = fieldBottom - px(PASSWORD_FIELD.bottom);
    const SIZE text = textExtent(L"OK");
    const int buttonWidth = std::max<int>(px(OK_BUTTON.right - OK_BUTTON.left), text.cx + px(16));
    const int buttonHeight = std::max<int>(px(OK_BUTTON.bottom - OK_BUTTON.top), text.cy + px(10));
    const int buttonTop = px(OK_BUTTON.top) + below;
    place(Button1, px(OK_BUTTON.left) - (buttonWidth - px(OK_BUTTON.right - OK_BUTTON.left)) / 2, buttonTop,
          buttonWidth, buttonHeight);

    // The prompt grows by the Caps Lock note's line while the note is shown.
    setClientSize(std::max<int>(px(CLIENT_WIDTH), px(MESSAGE_PLACE.left) + messageWidth + px(GAP)),
                  std::max<int>(px(CLIENT_HEIGHT), buttonTop + buttonHeight + px(CLIENT_HEIGHT - OK_BUTTON.bottom)) +
                      placeCapsLockNote(px(PASSWORD_FIELD.left), buttonTop + buttonHeight));
}

void TfrmPwOpen::aboutToShow()
{
    // In the middle of the screen.
    centreOnScreen();
}

HWND TfrmPwOpen::firstFocus() const
{
    return edPw;
}

void TfrmPwOpen::clear()
{
    clearPasswordField(edPw);
}

vorlet::stx::SecretString TfrmPwOpen::password() const
{
    return passwordText(edPw);
}

void TfrmPwOpen::Button1Click()
{
    m_cancelled = false;
    endModal();
}

void TfrmPwOpen::onCommand(int id, int code, HWND)
{
    if (id == IDOK && code == BN_CLICKED)
        Button1Click();
    // Escape: the open does not go on.
    if (id == IDCANCEL) {
        m_cancelled = true;
        endModal();
    }
}

void TfrmPwOpen::onCloseRequest()
{
    // The title-bar button and Alt+F4 cancel as Escape does.
    m_cancelled = true;
    endModal();
}
