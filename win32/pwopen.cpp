// Vorlet — the open prompt of the Windows editor.
// SPDX-License-Identifier: MIT
#include "win32/pwopen.h"

#include "win32/passwordfield.h"

using namespace vorlet::win32;

namespace {

namespace forms = vorlet::editor::forms;

const forms::Form& form()
{
    static const forms::Form openPrompt = forms::openPrompt();
    return openPrompt;
}

constexpr int ID_EDPW = 100;

} // namespace

TfrmPwOpen::TfrmPwOpen(HWND owner)
    // A normal sizeable window with close, minimise and maximise buttons.
    : DialogWindow(owner, WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, form().caption)
{
    create();
}

void TfrmPwOpen::createControls()
{
    // Created in the tab order: edPw, then the OK button.
    Label1 = addFormControl(form(), "Label1", L"STATIC", SS_LEFT | SS_NOPREFIX, -1);
    Label2 = addFormControl(form(), "Label2", L"STATIC", SS_LEFT | SS_NOPREFIX, -1);
    edPw = addFormControl(form(), "edPw", L"EDIT", WS_TABSTOP | ES_PASSWORD | ES_AUTOHSCROLL, ID_EDPW,
                          WS_EX_CLIENTEDGE);
    makePasswordField(edPw);
    Button1 = addFormControl(form(), "Button1", L"BUTTON", WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK);
    addCapsLockNote();
    SendMessageW(handle(), DM_SETDEFID, IDOK, 0);
}

void TfrmPwOpen::placeControls()
{
    const forms::Placement placement = placeForm(form());
    // The prompt grows by the Caps Lock note's line while the note is shown.
    setClientSize(placement.client.width,
                  placement.client.height +
                      placeCapsLockNote(px(form().noteLeft), placement.at("Button1").bottom(), px(form().noteGap)));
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
