// Vorlet — the About box of the Windows editor.
// SPDX-License-Identifier: MIT
#include "win32/aboutbox.h"

#include <algorithm>

#include "editor/productinfo.h"
#include "integrity/digestformat.h"
#include "win32/messageboxes.h"
#include "win32/resource.h"
#include "win32/widetext.h"

using namespace vorlet::win32;
namespace product = vorlet::editor::product;

namespace {

// The client area, the screen position and the places of the controls in
// pixels at 96 DPI, when the font lets them keep their size; a control whose
// text needs more room grows, and what stands below or beside it moves on.
constexpr int CLIENT_WIDTH = 338;
constexpr int CLIENT_HEIGHT = 320;
constexpr POINT SCREEN_POSITION{196, 107};
// The logo is 62 x 64; its picture is drawn at the left of a square of 64.
constexpr RECT LOGO{16, 12, 16 + 64, 12 + 64};
constexpr int TEXT_LEFT = 104;
constexpr int CHECK_LEFT = 108;
constexpr int MIN_GAP = 2;

constexpr int ID_BTI = 110;
constexpr int ID_CHECK_FIRST = 120;

} // namespace

TfrmAbout::TfrmAbout(HWND owner) : DialogWindow(owner, WS_SYSMENU | DS_MODALFRAME, L"About Vorlet")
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
    logo = addControl(L"STATIC", L"", SS_ICON | SS_REALSIZECONTROL, -1);
    Label1 = addControl(L"STATIC", toWide(product::makerAndProduct()), SS_LEFT | SS_NOPREFIX, -1);
    Label2 = addControl(L"STATIC", toWide(product::kVersion), SS_LEFT | SS_NOPREFIX, -1);
    Label3 = addControl(L"STATIC", toWide(product::rightsNotice()), SS_LEFT | SS_NOPREFIX, -1);
    Label4 = addControl(L"STATIC", L"", SS_LEFT | SS_NOPREFIX, -1);
    Bevel1 = addControl(L"STATIC", L"", SS_ETCHEDHORZ, -1);
    Label5 = addControl(L"STATIC", L"This application includes:", SS_LEFT | SS_NOPREFIX, -1);
    Label6 = addControl(L"STATIC", toWide(product::basedOnNote()), SS_LEFT | SS_NOPREFIX, -1);

    // The check boxes only show the list of ciphers: they are not tab stops,
    // they report clicks and focus (BS_NOTIFY), and they never clear.
    cbi1 = addControl(L"BUTTON", L"Blowfish", BS_CHECKBOX | BS_NOTIFY, ID_CHECK_FIRST);
    cbi2 = addControl(L"BUTTON", L"Cast-128 ", BS_CHECKBOX | BS_NOTIFY, ID_CHECK_FIRST + 1);
    cbi3 = addControl(L"BUTTON", L"Twofish", BS_CHECKBOX | BS_NOTIFY, ID_CHECK_FIRST + 2);
    cbi4 = addControl(L"BUTTON", L"Cast-256", BS_CHECKBOX | BS_NOTIFY, ID_CHECK_FIRST + 3);
    // The tab order: cbi1 to cbi4, btOK, btI. OK is the default button
    // (Enter) and Escape closes the box like it; on btI, Enter presses btI.
    btOK = addControl(L"BUTTON", L"OK", WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK);
    btI = addControl(L"BUTTON", L"Integrity Check", WS_TABSTOP | BS_PUSHBUTTON, ID_BTI);
    SendMessageW(handle(), DM_SETDEFID, IDOK, 0);
    cbi4Click();
}

void TfrmAbout::placeControls()
{
    if (m_logo)
        DestroyIcon(m_logo);
    const int logoSize = px(LOGO.right - LOGO.left);
    m_logo = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_LOGO), IMAGE_ICON, logoSize,
                                           logoSize, LR_DEFAULTCOLOR));
    SendMessageW(logo, STM_SETICON, reinterpret_cast<WPARAM>(m_logo), 0);
    place(logo, px(LOGO.left), px(LOGO.top), logoSize, px(LOGO.bottom - LOGO.top));

    // The rows are placed from the top down. Each keeps its given top unless
    // the row above grew into it; then it, and every row below, moves down.
    int shift = 0;
    int bottom = 0;
    const auto rowTop = [&](int givenTop) {
        const int top = std::max<int>(px(givenTop) + shift, bottom + px(MIN_GAP));
        shift = top - px(givenTop);
        return top;
    };
    const auto textOf = [](HWND control) {
        std::wstring text(static_cast<size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
        text.resize(static_cast<size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
        return text;
    };
    int right = 0;
    const auto placeLabel = [&](HWND label, RECT given, bool wrap) {
        const int top = rowTop(given.top);
        int width = px(given.right - given.left);
        int height = px(given.bottom - given.top);
        const std::wstring text = textOf(label);
        if (wrap) {
            height = std::max<int>(height, wrappedHeight(text, width));
        } else {
            const SIZE needed = textExtent(text);
            width = std::max<int>(width, static_cast<int>(needed.cx));
            height = std::max<int>(height, static_cast<int>(needed.cy));
        }
        place(label, px(given.left), top, width, height);
        bottom = top + height;
        right = std::max<int>(right, px(given.left) + width);
    };
    const auto placeCheckBox = [&](HWND box, int givenTop) {
        const int top = rowTop(givenTop);
        const SIZE text = textExtent(textOf(box));
        const int mark = GetSystemMetricsForDpi(SM_CXMENUCHECK, static_cast<UINT>(dpi()));
        const int width = std::max<int>(px(141), mark + px(6) + static_cast<int>(text.cx));
        const int height = std::max<int>(px(17), static_cast<int>(text.cy) + px(4));
        place(box, px(CHECK_LEFT), top, width, height);
        bottom = top + height;
        right = std::max<int>(right, px(CHECK_LEFT) + width);
    };

    placeLabel(Label1, RECT{TEXT_LEFT, 12, TEXT_LEFT + 167, 12 + 13}, false);
    placeLabel(Label2, RECT{TEXT_LEFT, 28, TEXT_LEFT + 106, 28 + 13}, false);
    placeLabel(Label3, RECT{TEXT_LEFT, 44, TEXT_LEFT + 196, 44 + 26}, true);
    placeLabel(Label4, RECT{TEXT_LEFT, 92, TEXT_LEFT + 196, 92 + 26}, true);

    // A separator drawn along the top edge of its 9-pixel row.
    const int bevelTop = rowTop(128);
    place(Bevel1, px(TEXT_LEFT), bevelTop, px(217), 2);
    bottom = bevelTop + px(9);

    placeLabel(Label5, RECT{TEXT_LEFT, 140, TEXT_LEFT + 119, 140 + 13}, false);
    placeCheckBox(cbi1, 160);
    placeCheckBox(cbi2, 180);
    placeCheckBox(cbi3, 200);
    placeCheckBox(cbi4, 220);

    // OK keeps its place; Integrity Check grows to the left, away from it.
    const int buttonTop = rowTop(244);
    const SIZE okText = textExtent(L"OK");
    const SIZE checkText = textExtent(L"Integrity Check");
    const int okWidth = std::max<int>(px(75), static_cast<int>(okText.cx) + px(16));
    const int checkWidth = std::max<int>(px(95), static_cast<int>(checkText.cx) + px(16));
    const int buttonHeight = std::max<int>(px(25), static_cast<int>(std::max<int>(okText.cy, checkText.cy)) + px(10));
    place(btOK, px(252), buttonTop, okWidth, buttonHeight);
    place(btI, std::min<int>(px(152), px(252 - 5) - checkWidth), buttonTop, checkWidth, buttonHeight);
    bottom = buttonTop + buttonHeight;
    right = std::max<int>(right, px(252) + okWidth);

    placeLabel(Label6, RECT{8, 280, 8 + 324, 280 + 39}, true);

    // A fixed frame: the box cannot be resized, but is as large as its texts need.
    setClientSize(std::max<int>(px(CLIENT_WIDTH), right + px(6)), std::max<int>(px(CLIENT_HEIGHT), bottom + px(1)));
}

void TfrmAbout::aboutToShow()
{
    moveFrameTo(SCREEN_POSITION.x, SCREEN_POSITION.y);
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
    showInformation(handle(),
                    L"Integrity Check Value: " + value + L"\r\nYou may check this value at " +
                        toWide(product::kWebAddress));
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
