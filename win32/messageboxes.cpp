// Vorlet — the modal message boxes of the Windows editor.
// SPDX-License-Identifier: MIT
#include "win32/messageboxes.h"

#include <exception>

#include "editor/errorreport.h"
#include "editor/forms.h"
#include "editor/messages.h"
#include "win32/widetext.h"

namespace vorlet::win32 {
namespace {

namespace boxes = vorlet::editor::forms::box;

std::wstring boxText(const char* text)
{
    return toWide(text);
}

// The box being shown by this thread, reached from the hook that sees it
// appear; boxes nest (an error report above a confirmation), so each call
// keeps the one it replaced.
struct BoxSession {
    HHOOK hook = nullptr;
    bool confirmation = false;
    bool cancellable = false;
    bool closedByFrame = false;
    WNDPROC originalProc = nullptr;
    HWND box = nullptr;
};
thread_local BoxSession* g_session = nullptr;

void centreOnScreen(HWND window)
{
    RECT frame{};
    GetWindowRect(window, &frame);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& area = monitor.rcWork;
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    SetWindowPos(window, nullptr, area.left + (area.right - area.left - width) / 2,
                 area.top + (area.bottom - area.top - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The confirmation box's own procedure, in front of the system's: Escape
// (which the dialog manager turns into IDCANCEL) answers No, while the
// title-bar button and Alt+F4 (which close the window) answer neither.
constexpr wchar_t SESSION_PROPERTY[] = L"Vorlet.BoxSession";

LRESULT CALLBACK confirmationProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* session = static_cast<BoxSession*>(GetPropW(box, SESSION_PROPERTY));
    if (message == WM_CLOSE) {
        session->closedByFrame = true;
        EndDialog(box, IDCANCEL);
        return 0;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
        EndDialog(box, IDNO);
        return 0;
    }
    if (message == WM_NCDESTROY)
        RemovePropW(box, SESSION_PROPERTY);
    return CallWindowProcW(session->originalProc, box, message, wParam, lParam);
}

LRESULT CALLBACK boxHook(int code, WPARAM wParam, LPARAM lParam)
{
    BoxSession* session = g_session;
    if (code == HCBT_ACTIVATE && session && !session->box) {
        const auto box = reinterpret_cast<HWND>(wParam);
        session->box = box;
        centreOnScreen(box);
        if (session->cancellable) {
            // Escape, the close button and Alt+F4 answer Cancel by themselves.
            SetDlgItemTextW(box, IDYES, boxText(boxes::kYes).c_str());
            SetDlgItemTextW(box, IDNO, boxText(boxes::kNo).c_str());
            SetDlgItemTextW(box, IDCANCEL, boxText(boxes::kCancel).c_str());
        } else if (session->confirmation) {
            SetDlgItemTextW(box, IDYES, boxText(boxes::kYes).c_str());
            SetDlgItemTextW(box, IDNO, boxText(boxes::kNo).c_str());
            // A Yes/No box comes without a close button; this one closes
            // by its frame like any window, answering neither.
            EnableMenuItem(GetSystemMenu(box, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_ENABLED);
            SetPropW(box, SESSION_PROPERTY, session);
            session->originalProc = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrW(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(confirmationProc)));
        }
    }
    return CallNextHookEx(session ? session->hook : nullptr, code, wParam, lParam);
}

// Runs MessageBoxW with the hook in place for this one box.
int runBox(HWND owner, std::wstring_view text, const std::wstring& caption, UINT type, BoxSession& session)
{
    const std::wstring shown(text);
    BoxSession* outer = g_session;
    g_session = &session;
    session.hook = SetWindowsHookExW(WH_CBT, boxHook, nullptr, GetCurrentThreadId());
    const int result = MessageBoxW(owner, shown.c_str(), caption.c_str(), type);
    if (session.hook)
        UnhookWindowsHookEx(session.hook);
    g_session = outer;
    return result;
}

// The window that a box should keep from input while it is up: the one
// given, else whichever of ours is active.
HWND boxOwner(HWND owner)
{
    return owner ? owner : GetActiveWindow();
}

} // namespace

void showError(HWND owner, std::wstring_view text)
{
    BoxSession session;
    runBox(boxOwner(owner), text, boxText(boxes::kErrorCaption), MB_OK | MB_ICONERROR, session);
}

Answer confirm(HWND owner, std::wstring_view text)
{
    BoxSession session;
    session.confirmation = true;
    const int result = runBox(boxOwner(owner), text, boxText(boxes::kConfirmCaption),
                              MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON1, session);
    if (session.closedByFrame)
        return Answer::None;
    if (result == IDYES)
        return Answer::Yes;
    if (result == IDNO)
        return Answer::No;
    return Answer::None;
}

Answer askToSave(HWND owner, std::wstring_view text)
{
    BoxSession session;
    session.cancellable = true;
    const int result = runBox(boxOwner(owner), text, boxText(boxes::kConfirmCaption),
                              MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON1, session);
    if (result == IDYES)
        return Answer::Yes;
    if (result == IDNO)
        return Answer::No;
    return Answer::Cancel;
}

void showInformation(HWND owner, std::wstring_view text)
{
    BoxSession session;
    runBox(boxOwner(owner), text, boxText(boxes::kInformationCaption), MB_OK | MB_ICONINFORMATION, session);
}

void showErrorReport(std::wstring_view text) noexcept
{
    try {
        BoxSession session;
        runBox(boxOwner(nullptr), vorlet::editor::errorReportText(text), kApplicationTitle, MB_OK | MB_ICONERROR,
               session);
    } catch (...) {
        // Out of memory for the text: the report itself cannot be made.
        MessageBoxW(nullptr, L"Out of memory.", kApplicationTitle, MB_OK | MB_ICONERROR);
    }
}

void reportCurrentException() noexcept
{
    try {
        throw;
    } catch (const std::exception& error) {
        try {
            showErrorReport(toWide(error.what()));
        } catch (...) {
            showErrorReport(L"Out of memory");
        }
    } catch (...) {
        try {
            showErrorReport(toWide(vorlet::editor::messages::kUnknownError));
        } catch (...) {
            showErrorReport(L"Out of memory");
        }
    }
}

} // namespace vorlet::win32
