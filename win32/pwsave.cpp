// Vorlet — the save prompt of the Windows editor.
// SPDX-License-Identifier: MIT
#include "win32/pwsave.h"

#include "win32/messageboxes.h"
#include "win32/passwordfield.h"
#include "win32/widetext.h"

using namespace vorlet::win32;

namespace {

namespace forms = vorlet::editor::forms;

const forms::Form& form()
{
    static const forms::Form savePrompt = forms::savePrompt();
    return savePrompt;
}

constexpr int ID_EDPW = 100;
constexpr int ID_EDPW2 = 101;

HWND makeField(HWND field)
{
    makePasswordField(field);
    return field;
}

} // namespace

Tfrmpwsave::Tfrmpwsave(HWND owner)
    // A fixed dialog frame with a title and nothing else: no system menu, no
    // close, minimise or maximise button.
    : DialogWindow(owner, DS_MODALFRAME, form().caption)
{
    create();
}

void Tfrmpwsave::createControls()
{
    // Created in the tab order: the button comes between the two entries,
    // so Tab leads from the first entry to OK and only then to the second.
    Label1 = addFormControl(form(), "Label1", L"STATIC", SS_LEFT | SS_NOPREFIX, -1);
    Label2 = addFormControl(form(), "Label2", L"STATIC", SS_LEFT | SS_NOPREFIX, -1);
    Label3 = addFormControl(form(), "Label3", L"STATIC", SS_LEFT | SS_NOPREFIX, -1);
    edPw = makeField(
        addFormControl(form(), "edPw", L"EDIT", WS_TABSTOP | ES_PASSWORD | ES_AUTOHSCROLL, ID_EDPW, WS_EX_CLIENTEDGE));
    Button1 = addFormControl(form(), "Button1", L"BUTTON", WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK);
    edPw2 = makeField(addFormControl(form(), "edPw2", L"EDIT", WS_TABSTOP | ES_PASSWORD | ES_AUTOHSCROLL, ID_EDPW2,
                                     WS_EX_CLIENTEDGE));
    addCapsLockNote();
    SendMessageW(handle(), DM_SETDEFID, IDOK, 0);
}

void Tfrmpwsave::placeControls()
{
    const forms::Placement placement = placeForm(form());
    // The prompt grows by the Caps Lock note's line while the note is shown.
    setClientSize(placement.client.width,
                  placement.client.height +
                      placeCapsLockNote(px(form().noteLeft), placement.at("Button1").bottom(), px(form().noteGap)));
}

void Tfrmpwsave::aboutToShow()
{
    moveFrameTo(form().screenPosition->x, form().screenPosition->y);
}

HWND Tfrmpwsave::firstFocus() const
{
    return edPw;
}

void Tfrmpwsave::clear()
{
    clearPasswordField(edPw);
    clearPasswordField(edPw2);
}

vorlet::stx::SecretString Tfrmpwsave::password() const
{
    return passwordText(edPw);
}

void Tfrmpwsave::Button1Click()
{
    closeRequest();
}

void Tfrmpwsave::FormCloseQuery(bool& canClose)
{
    // Compared code unit by code unit: exact and case-sensitive, so it is
    // equality of the bytes the password becomes.
    if (!sameText(edPw, edPw2)) {
        showError(handle(), toWide(forms::kPasswordsDiffer));
        canClose = false;
        return;
    }
    canClose = true;
}

void Tfrmpwsave::closeRequest()
{
    // A hidden prompt has nothing to refuse.
    if (!isShownModally())
        return;
    bool canClose = true;
    FormCloseQuery(canClose);
    if (canClose) {
        m_cancelled = false;
        endModal();
    }
}

void Tfrmpwsave::cancel()
{
    if (!isShownModally())
        return;
    m_cancelled = true;
    endModal();
}

void Tfrmpwsave::onCommand(int id, int code, HWND)
{
    if (id == IDOK && code == BN_CLICKED)
        Button1Click();
    // Escape: nothing is saved.
    if (id == IDCANCEL)
        cancel();
}

void Tfrmpwsave::onCloseRequest()
{
    // Alt+F4 asks the window to close though it has no close button: a
    // close that is not OK saves nothing, so an empty or half-typed
    // password is never taken by a key meant to leave.
    cancel();
}
