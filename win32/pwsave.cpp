// Vorlet — the save prompt of the Windows editor.
// SPDX-License-Identifier: MIT
#include "win32/pwsave.h"

#include <algorithm>

#include "win32/messageboxes.h"
#include "win32/passwordfield.h"

using namespace vorlet::win32;

namespace {

constexpr wchar_t MESSAGE[] =
    L"Please enter the password you wish to encrypt this file with. If you forget this password, you will lose "
    L"access to this file! We suggest that you make the password a minimum of six characters long, although "
    L"this is not enforced.";
constexpr wchar_t PASSWORD_LABEL[] = L"Password:";
constexpr wchar_t AGAIN_LABEL[] = L"Again:";

// The client area, the screen position and the places of the controls in
// pixels at 96 DPI, when the font lets them keep their size; a control whose
// text needs more room grows, and what stands below it moves down.
constexpr int CLIENT_WIDTH = 387;
constexpr int CLIENT_HEIGHT = 173;
constexpr POINT SCREEN_POSITION{317, 268};
constexpr RECT MESSAGE_PLACE{4, 4, 4 + 360, 4 + 39};
constexpr POINT PASSWORD_LABEL_PLACE{81, 68};
constexpr POINT AGAIN_LABEL_PLACE{81, 92};
constexpr RECT PASSWORD_FIELD{137, 64, 137 + 169, 64 + 21};
constexpr RECT AGAIN_FIELD{137, 88, 137 + 169, 88 + 21};
constexpr RECT OK_BUTTON{156, 132, 156 + 75, 132 + 25};
constexpr int GAP = 4;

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
    : DialogWindow(owner, DS_MODALFRAME, L"Enter Password")
{
    create();
}

void Tfrmpwsave::createControls()
{
    // Created in the tab order: the button comes between the two entries,
    // so Tab leads from the first entry to OK and only then to the second.
    Label1 = addControl(L"STATIC", MESSAGE, SS_LEFT | SS_NOPREFIX, -1);
    Label2 = addControl(L"STATIC", PASSWORD_LABEL, SS_LEFT | SS_NOPREFIX, -1);
    Label3 = addControl(L"STATIC", AGAIN_LABEL, SS_LEFT | SS_NOPREFIX, -1);
    edPw = makeField(
        addControl(L"EDIT", L"edPw", WS_TABSTOP | ES_PASSWORD | ES_AUTOHSCROLL, ID_EDPW, WS_EX_CLIENTEDGE));
    Button1 = addControl(L"BUTTON", L"OK", WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK);
    edPw2 = makeField(addControl(L"EDIT", L"", WS_TABSTOP | ES_PASSWORD | ES_AUTOHSCROLL, ID_EDPW2, WS_EX_CLIENTEDGE));
    addCapsLockNote();
    SendMessageW(handle(), DM_SETDEFID, IDOK, 0);
}

void Tfrmpwsave::placeControls()
{
    const int messageWidth = px(MESSAGE_PLACE.right - MESSAGE_PLACE.left);
    const int messageHeight = std::max<int>(px(MESSAGE_PLACE.bottom - MESSAGE_PLACE.top),
                                            wrappedHeight(MESSAGE, messageWidth));
    place(Label1, px(MESSAGE_PLACE.left), px(MESSAGE_PLACE.top), messageWidth, messageHeight);

    const int firstTop = std::max<int>(px(PASSWORD_FIELD.top), px(MESSAGE_PLACE.top) + messageHeight + px(GAP));
    const int firstBottom = placeFieldRow(edPw, Label2, PASSWORD_LABEL, PASSWORD_FIELD, PASSWORD_LABEL_PLACE, firstTop);
    const int secondTop = firstBottom + px(AGAIN_FIELD.top - PASSWORD_FIELD.bottom);
    const int secondBottom = placeFieldRow(edPw2, Label3, AGAIN_LABEL, AGAIN_FIELD, AGAIN_LABEL_PLACE, secondTop);

    const int below = secondBottom - px(AGAIN_FIELD.bottom);
    const SIZE text = textExtent(L"OK");
    const int buttonWidth = std::max<int>(px(OK_BUTTON.right - OK_BUTTON.left), text.cx + px(16));
    const int buttonHeight = std::max<int>(px(OK_BUTTON.bottom - OK_BUTTON.top), text.cy + px(10));
    const int buttonTop = px(OK_BUTTON.top) + below;
    place(Button1, px(OK_BUTTON.left) - (buttonWidth - px(OK_BUTTON.right - OK_BUTTON.left)) / 2, buttonTop,
          buttonWidth, buttonHeight);

    // The prompt grows by the Caps Lock note's line while the note is shown.
    setClientSize(std::max<int>(px(CLIENT_WIDTH), px(MESSAGE_PLACE.left) + messageWidth + px(GAP)),
                  std::max<int>(px(CLIENT_HEIGHT), buttonTop + buttonHeight + px(CLIENT_HEIGHT - OK_BUTTON.bottom)) +
                      placeCapsLockNote(px(AGAIN_FIELD.left), buttonTop + buttonHeight));
}

void Tfrmpwsave::aboutToShow()
{
    moveFrameTo(SCREEN_POSITION.x, SCREEN_POSITION.y);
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
        showError(handle(), L"Passwords do not match!");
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
