// Vorlet — the About box of the Windows editor.
// SPDX-License-Identifier: MIT
#include "win32/aboutbox.h"

#include <utility>

#include "integrity/digestformat.h"
#include "win32/messageboxes.h"
#include "win32/resource.h"
#include "win32/widetext.h"

using namespace vorlet::win32;

namespace {

namespace forms = vorlet::editor::forms;

const forms::Form& form()
{
    static const forms::Form aboutBox = forms::aboutBox();
    return aboutBox;
}

constexpr int ID_BTI = 110;
constexpr int ID_CHECK_FIRST = 120;

} // namespace

TfrmAbout::TfrmAbout(HWND owner) : DialogWindow(owner, WS_SYSMENU | DS_MODALFRAME, form().caption)
{
    create();
}

TfrmAbout::~TfrmAbout()
{
    if (m_logo)
        DestroyIcon(m_logo);
}

void TfrmAbout::createControls()
{
    logo = addFormControl(form(), "logo", L"STATIC", SS_ICON | SS_REALSIZECONTROL, -1);
    for (const auto& [label, name] : {std::pair{&Label1, "Label1"}, std::pair{&Label2, "Label2"},
                                      std::pair{&Label3, "Label3"}, std::pair{&Label4, "Label4"}})
        *label = addFormControl(form(), name, L"STATIC", SS_LEFT | SS_NOPREFIX, -1);
    Bevel1 = addFormControl(form(), "Bevel1", L"STATIC", SS_ETCHEDHORZ, -1);
    Label5 = addFormControl(form(), "Label5", L"STATIC", SS_LEFT | SS_NOPREFIX, -1);
    Label6 = addFormControl(form(), "Label6", L"STATIC", SS_LEFT | SS_NOPREFIX, -1);

    // The check boxes only show the list of ciphers: they are not tab stops,
    // they report clicks and focus (BS_NOTIFY), and they never clear.
    cbi1 = addFormControl(form(), "cbi1", L"BUTTON", BS_CHECKBOX | BS_NOTIFY, ID_CHECK_FIRST);
    cbi2 = addFormControl(form(), "cbi2", L"BUTTON", BS_CHECKBOX | BS_NOTIFY, ID_CHECK_FIRST + 1);
    cbi3 = addFormControl(form(), "cbi3", L"BUTTON", BS_CHECKBOX | BS_NOTIFY, ID_CHECK_FIRST + 2);
    cbi4 = addFormControl(form(), "cbi4", L"BUTTON", BS_CHECKBOX | BS_NOTIFY, ID_CHECK_FIRST + 3);
    // The tab order: cbi1 to cbi4, btOK, btI. OK is the default button
    // (Enter) and Escape closes the box like it; on btI, Enter presses btI.
    btOK = addFormControl(form(), "btOK", L"BUTTON", WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK);
    btI = addFormControl(form(), "btI", L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, ID_BTI);
    SendMessageW(handle(), DM_SETDEFID, IDOK, 0);
    cbi4Click();
}

void TfrmAbout::placeControls()
{
    const forms::Placement placement = placeForm(form());
    // The logo is an icon, which is square: its picture is drawn at the left
    // of a square as high as the logo.
    const forms::Rect& place = placement.at("logo");
    if (m_logo)
        DestroyIcon(m_logo);
    m_logo = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_LOGO), IMAGE_ICON,
                                           place.height, place.height, LR_DEFAULTCOLOR));
    SendMessageW(logo, STM_SETICON, reinterpret_cast<WPARAM>(m_logo), 0);
    DialogWindow::place(logo, place.x, place.y, place.height, place.height);

    // A fixed frame: the box cannot be resized, but is as large as its texts need.
    setClientSize(placement.client.width, placement.client.height);
}

void TfrmAbout::aboutToShow()
{
    moveFrameTo(form().screenPosition->x, form().screenPosition->y);
    cbi4Click();
}

HWND TfrmAbout::firstFocus() const
{
    return btOK;
}

void TfrmAbout::cbi4Click()
{
    for (HWND box : {cbi1, cbi2, cbi3, cbi4})
        SendMessageW(box, BM_SETCHECK, BST_CHECKED, 0);
}

void TfrmAbout::cbi4Enter()
{
    // Posted: the focus is still arriving at the check box.
    PostMessageW(handle(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(btOK), TRUE);
}

void TfrmAbout::btOKClick()
{
    endModal();
}

void TfrmAbout::btIClick()
{
    // Not caught here: when the executable cannot be opened, the error goes
    // on to the top-level error report, and no value is shown.
    const std::wstring value = GetIntegrityValue();
    showInformation(handle(), toWide(forms::integrityMessage(toUtf8(value))));
}

std::array<uint8_t, 16> TfrmAbout::GetOwnDigest()
{
    // Read afresh every time: a value kept from an earlier click would not
    // show a change to the file since.
    m5v.DigestFile(toUtf8(executablePath()));
    std::array<uint8_t, 16> digest{};
    m5v.GetDigest(digest.data());
    return digest;
}

std::wstring TfrmAbout::GetIntegrityValue()
{
    return toWide(FormatDigest(GetOwnDigest()));
}

std::wstring TfrmAbout::executablePath()
{
    // The path as the system reports it for the process's main module; the
    // buffer grows for paths beyond the classic 260 characters.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

void TfrmAbout::onCommand(int id, int code, HWND)
{
    if (id >= ID_CHECK_FIRST && id < ID_CHECK_FIRST + 4) {
        if (code == BN_CLICKED)
            cbi4Click();
        else if (code == BN_SETFOCUS)
            cbi4Enter();
        return;
    }
    switch (id) {
    case IDOK:
    case IDCANCEL:
        btOKClick();
        break;
    case ID_BTI:
        if (code == BN_CLICKED)
            btIClick();
        break;
    default:
        break;
    }
}

void TfrmAbout::onCloseRequest()
{
    endModal();
}
