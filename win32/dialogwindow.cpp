// Vorlet — what the About box and the two password prompts share.
// SPDX-License-Identifier: MIT
#include "win32/dialogwindow.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <stdexcept>

#include "editor/messages.h"
#include "win32/dpi.h"
#include "win32/messageboxes.h"
#include "win32/messageloop.h"
#include "win32/widetext.h"

namespace vorlet::win32 {
namespace {

namespace forms = vorlet::editor::forms;

// The dialog font: "MS Sans Serif" at 8 points.
HFONT createDialogFont(int dpi)
{
    // Built afresh for each DPI. The caller owns the handle, and applyDpi and the destructor
    // delete the one kept in m_font.
    LOGFONTW font{};
    // The height comes from the point size at this DPI, so the same 8 points give more pixels on a
    // denser monitor.
    font.lfHeight = fontHeightForPoints(8, dpi);
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = DEFAULT_QUALITY;
    wcscpy_s(font.lfFaceName, L"MS Sans Serif");
    return CreateFontIndirectW(&font);
}

// A dialog template with no controls, no menu, the system's dialog class
// and an empty title: the controls are made and placed in pixels later.
struct alignas(4) EmptyTemplate {
    // DLGTEMPLATE must start on a four-byte boundary. The three zero words that follow it mean no
    // menu, the default dialog class and an empty title.
    DLGTEMPLATE header;
    WORD menu;
    WORD windowClass;
    WORD title;
};

} // namespace

// Nothing is created here. A derived constructor must call create() itself, because the virtual
// createControls and placeControls it triggers would not reach the derived class from this base
// constructor.
DialogWindow::DialogWindow(HWND owner, DWORD style, std::string_view caption)
    : m_owner(owner), m_style(style), m_caption(toWide(caption))
{
}

void DialogWindow::create()
{
    // The caller's style is kept, with popup and caption always added. cdit of zero means every
    // control comes from createControls.
    EmptyTemplate dialog{};
    dialog.header.style = m_style | WS_POPUP | WS_CAPTION;
    dialog.header.cdit = 0;
    // WM_INITDIALOG is handled inside this call, before it returns. Any exception from
    // createControls or placeControls is parked in m_createFailure rather than thrown through the
    // system's callback.
    m_window = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), &dialog.header, m_owner, dialogProc,
                                          reinterpret_cast<LPARAM>(this));
    if (m_createFailure) {
        if (m_window)
            DestroyWindow(m_window);
        std::rethrow_exception(m_createFailure);
    }
    if (!m_window)
        throw std::runtime_error("Cannot create a window");
    // The template's title is empty, so the caption is set once the window exists.
    SetWindowTextW(m_window, m_caption.c_str());
}

DialogWindow::~DialogWindow()
{
    if (m_window)
        DestroyWindow(m_window);
    if (m_font)
        DeleteObject(m_font);
}

// Runs its own message loop and returns only after endModal or WM_QUIT. The owner stays disabled
// for the whole time the loop runs.
void DialogWindow::showModal()
{
    // Already up (asked for again while a save processes messages): the
    // showing under way is the one.
    if (m_modal)
        return;
    HWND owner = GetWindow(m_window, GW_OWNER);
    // Laid out afresh for the monitor the window is about to appear on.
    applyDpi(static_cast<int>(GetDpiForWindow(owner ? owner : m_window)));
    aboutToShow();

    // Set before the loop starts, so an endModal during any routed message ends the loop after
    // that message.
    m_modal = true;
    if (owner)
        EnableWindow(owner, FALSE);
    pushModalWindow(m_window);
    ShowWindow(m_window, SW_SHOW);
    // An lParam of TRUE makes wParam a control handle, so the focus goes to firstFocus() rather
    // than to the next tab stop.
    SendMessageW(m_window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(firstFocus()), TRUE);
    refreshCapsLockNote(GetActiveWindow() == m_window);

    MSG message{};
    bool quit = false;
    while (m_modal) {
        // GetMessageW gives 0 for WM_QUIT and -1 on failure; both end the loop. WM_QUIT is posted
        // again below, so the outer loop sees it too.
        if (GetMessageW(&message, nullptr, 0, 0) <= 0) {
            quit = true;
            break;
        }
        routeMessage(message);
        // After the key has done its work, Caps Lock's own toggle included.
        const bool key = message.message == WM_KEYDOWN || message.message == WM_KEYUP ||
            message.message == WM_SYSKEYDOWN || message.message == WM_SYSKEYUP;
        // Only keys sent to this box or its children refresh the note, and only while the box is
        // still showing.
        if (key && m_modal && (message.hwnd == m_window || IsChild(m_window, message.hwnd)))
            refreshCapsLockNote(GetActiveWindow() == m_window);
    }
    // The note is always hidden after closing, so the next showing starts from the key's state at
    // that time.
    refreshCapsLockNote(false);

    popModalWindow(m_window);
    // The owner is enabled before this window hides, so the activation
    // goes back to it and not to another program.
    if (owner)
        EnableWindow(owner, TRUE);
    ShowWindow(m_window, SW_HIDE);
    if (owner)
        SetActiveWindow(owner);
    m_modal = false;
    // Passes the quit code from WM_QUIT's wParam on to the loop that is waiting outside.
    if (quit)
        PostQuitMessage(static_cast<int>(message.wParam));
}

// Only clears the flag; showModal's loop sees it after the message being routed returns.
void DialogWindow::endModal()
{
    m_modal = false;
}

HWND DialogWindow::addControl(const wchar_t* windowClass, std::wstring_view text, DWORD style, int id, DWORD exStyle)
{
    const std::wstring caption(text);
    // Created with zero size at the origin; placeForm or place positions it later. Static labels
    // pass -1 as their id.
    HWND control = CreateWindowExW(exStyle, windowClass, caption.c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0,
                                   m_window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                   GetModuleHandleW(nullptr), nullptr);
    if (!control)
        throw std::runtime_error("Cannot create a window");
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
    return control;
}

HWND DialogWindow::addFormControl(const forms::Form& form, std::string_view name, const wchar_t* windowClass,
                                  DWORD style, int id, DWORD exStyle)
{
    const forms::Control& control = form.control(name);
    HWND made = addControl(windowClass, toWide(control.text), style, id, exStyle);
    // Records the form's name with the handle, so that placeForm can find this control again.
    m_formControls.emplace_back(control.name, made);
    return made;
}

forms::Placement DialogWindow::placeForm(const forms::Form& form)
{
    // forms::placeForm asks the measuring callback for each control's natural size, given the
    // width it offers. For example, a button whose text measures 50 by 13 pixels asks for
    // 50+px(16) by 13+px(10).
    const forms::Placement placement = forms::placeForm(
        form,
        [this](const forms::Control& control, int width) {
            const std::wstring text = toWide(control.text);
            switch (control.kind) {
            case forms::Kind::WrappedLabel:
                return forms::Size{width, wrappedHeight(text, width)};
            // Only the height is measured here, from one line of digits in the dialog font; the
            // width returned is 0.
            case forms::Kind::Field: {
                // An entry field shows its text with a border of some 3
                // pixels above and below.
                const SIZE line = textExtent(L"0123456789");
                return forms::Size{0, static_cast<int>(line.cy) + px(8)};
            }
            case forms::Kind::Button: {
                const SIZE needed = textExtent(text);
                return forms::Size{static_cast<int>(needed.cx) + px(16), static_cast<int>(needed.cy) + px(10)};
            }
            case forms::Kind::CheckBox: {
                const SIZE needed = textExtent(text);
                // Includes the check mark's width at this DPI, so the text starts clear of the
                // box.
                const int mark = GetSystemMetricsForDpi(SM_CXMENUCHECK, static_cast<UINT>(m_dpi));
                return forms::Size{mark + px(6) + static_cast<int>(needed.cx), static_cast<int>(needed.cy) + px(4)};
            }
            default: {
                const SIZE needed = textExtent(text);
                return forms::Size{static_cast<int>(needed.cx), static_cast<int>(needed.cy)};
            }
            }
        },
        [this](int pixels) { return px(pixels); });
    // Each placed rectangle is matched by name against the controls made through addFormControl.
    // Controls made with addControl alone, such as the Caps Lock note, are left where they are.
    for (const auto& [name, rect] : placement.controls)
        for (const auto& [controlName, control] : m_formControls)
            if (controlName == name)
                place(control, rect.x, rect.y, rect.width, rect.height);
    return placement;
}

int DialogWindow::px(int pixels) const
{
    return scalePixels(pixels, m_dpi);
}

// DT_CALCRECT measures without drawing. DT_NOPREFIX counts an ampersand as a character rather than
// as a mnemonic.
SIZE DialogWindow::textExtent(std::wstring_view text) const
{
    HDC dc = GetDC(m_window);
    HGDIOBJ old = SelectObject(dc, m_font);
    RECT bounds{0, 0, 0, 0};
    const std::wstring measured(text);
    DrawTextW(dc, measured.c_str(), static_cast<int>(measured.size()), &bounds,
              DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(m_window, dc);
    return SIZE{bounds.right - bounds.left, bounds.bottom - bounds.top};
}

// The width is fixed and DrawTextW grows the bottom to fit the wrapped lines. DT_EDITCONTROL
// counts a partly visible last line the way an edit control would.
int DialogWindow::wrappedHeight(std::wstring_view text, int width) const
{
    HDC dc = GetDC(m_window);
    HGDIOBJ old = SelectObject(dc, m_font);
    RECT bounds{0, 0, width, 0};
    const std::wstring measured(text);
    DrawTextW(dc, measured.c_str(), static_cast<int>(measured.size()), &bounds,
              DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL);
    SelectObject(dc, old);
    ReleaseDC(m_window, dc);
    return bounds.bottom - bounds.top;
}

// Turns a client size into a frame size using the window's current styles at this DPI. FALSE means
// the window has no menu.
void DialogWindow::setClientSize(int width, int height)
{
    RECT frame{0, 0, width, height};
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(m_window, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(m_window, GWL_EXSTYLE));
    AdjustWindowRectExForDpi(&frame, style, FALSE, exStyle, static_cast<UINT>(m_dpi));
    SetWindowPos(m_window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void DialogWindow::moveFrameTo(int left, int top)
{
    // The position is given in base-DPI units and scaled here. place, by contrast, takes pixels as
    // they are.
    SetWindowPos(m_window, nullptr, px(left), px(top), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// For example, with a work area 1280 wide starting at 0 and a frame 696 wide, the left edge
// becomes (1280-696)/2 = 292.
void DialogWindow::centreOnScreen()
{
    RECT frame{};
    GetWindowRect(m_window, &frame);
    HWND owner = GetWindow(m_window, GW_OWNER);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(owner ? owner : m_window, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& area = monitor.rcWork;
    SetWindowPos(m_window, nullptr, area.left + (area.right - area.left - (frame.right - frame.left)) / 2,
                 area.top + (area.bottom - area.top - (frame.bottom - frame.top)) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void DialogWindow::place(HWND control, int left, int top, int width, int height)
{
    SetWindowPos(control, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void DialogWindow::addCapsLockNote()
{
    m_capsLockNote = addControl(L"STATIC", L"", SS_LEFT | SS_NOPREFIX, -1);
    ShowWindow(m_capsLockNote, SW_HIDE);
}

// Returns the extra height the note takes below bottom, or 0 while it is hidden, so a layout can
// grow or shrink by that amount.
int DialogWindow::placeCapsLockNote(int left, int bottom, int gap)
{
    if (!m_capsLockShown)
        return 0;
    const SIZE size = textExtent(toWide(vorlet::editor::messages::kCapsLockNote));
    place(m_capsLockNote, left, bottom + gap, size.cx, size.cy);
    return gap + size.cy;
}

void DialogWindow::refreshCapsLockNote(bool active)
{
    // The low bit of GetKeyState is the key's toggle state. The note is shown only in a box that
    // has one and only while the box is active.
    const bool show = m_capsLockNote && active && (GetKeyState(VK_CAPITAL) & 1) != 0;
    if (show == m_capsLockShown)
        return;
    m_capsLockShown = show;
    SetWindowTextW(m_capsLockNote, show ? toWide(vorlet::editor::messages::kCapsLockNote).c_str() : L"");
    ShowWindow(m_capsLockNote, show ? SW_SHOWNA : SW_HIDE);
    // Re-laid out only when the state changes, so the box makes room for the note or gives it
    // back.
    placeControls();
}

void DialogWindow::applyDpi(int dpi)
{
    // A DPI of 0 or less falls back to the base DPI. A matching DPI is skipped only once a font
    // exists.
    if (dpi <= 0)
        dpi = kBaseDpi;
    if (m_font && dpi == m_dpi)
        return;
    m_dpi = dpi;
    HFONT font = createDialogFont(dpi);
    // Every child gets the new font before the old one is deleted, so no control is left holding a
    // deleted font.
    for (HWND child = GetWindow(m_window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (m_font)
        DeleteObject(m_font);
    m_font = font;
    placeControls();
    InvalidateRect(m_window, nullptr, TRUE);
}

INT_PTR CALLBACK DialogWindow::dialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        // The lParam of WM_INITDIALOG is the pointer that create() passed in. It is stored in
        // DWLP_USER for every later message.
        auto* self = reinterpret_cast<DialogWindow*>(lParam);
        SetWindowLongPtrW(window, DWLP_USER, lParam);
        // Set here because CreateDialogIndirectParamW has not yet returned, and createControls
        // needs the handle.
        self->m_window = window;
        // A dialog whose controls could not all be made is destroyed again
        // by create(), which throws what went wrong.
        try {
            self->m_dpi = static_cast<int>(GetDpiForWindow(window));
            if (self->m_dpi <= 0)
                self->m_dpi = kBaseDpi;
            self->m_font = createDialogFont(self->m_dpi);
            self->createControls();
            self->placeControls();
        } catch (...) {
            self->m_createFailure = std::current_exception();
        }
        // FALSE keeps the dialog manager from choosing a focus; showModal sets the focus when the
        // box is shown.
        return FALSE;
    }
    // Messages that arrive before WM_INITDIALOG find no pointer yet and get the default handling.
    auto* self = reinterpret_cast<DialogWindow*>(GetWindowLongPtrW(window, DWLP_USER));
    if (!self)
        return FALSE;
    if (message == WM_NCDESTROY) {
        // Destroyed with its owner, the main window, at the end of the program.
        self->m_window = nullptr;
        SetWindowLongPtrW(window, DWLP_USER, 0);
        return FALSE;
    }
    return guarded([&] { return self->handleMessage(message, wParam, lParam); }, INT_PTR{TRUE});
}

INT_PTR DialogWindow::handleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        onCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
        return TRUE;
    case WM_ACTIVATE:
        // While the box is hidden, activation changes leave the note as it is.
        if (m_modal)
            refreshCapsLockNote(LOWORD(wParam) != WA_INACTIVE);
        return FALSE;
    case WM_CLOSE:
        // Handled here, so the dialog manager does not turn it into Escape's IDCANCEL.
        onCloseRequest();
        return TRUE;
    case WM_DPICHANGED: {
        const auto* suggested = reinterpret_cast<const RECT*>(lParam);
        // HIWORD of wParam is the new DPI. Only the suggested position is used; the size is left
        // to what placeControls sets during applyDpi.
        applyDpi(HIWORD(wParam));
        SetWindowPos(m_window, nullptr, suggested->left, suggested->top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

} // namespace vorlet::win32
