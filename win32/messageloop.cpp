// Vorlet — the editor's message loops.
// SPDX-License-Identifier: MIT
#include "win32/messageloop.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace vorlet::win32 {
namespace {

HWND g_mainWindow = nullptr;
HACCEL g_accelerators = nullptr;
// Each modal window is pushed as it opens, so the last entry is the innermost one, and only that
// one is handed to IsDialogMessageW.
std::vector<HWND> g_modalWindows;
HWND g_modelessWindow = nullptr;

} // namespace

void setMainWindow(HWND window, HACCEL accelerators)
{
    g_mainWindow = window;
    g_accelerators = accelerators;
}

void pushModalWindow(HWND window)
{
    g_modalWindows.push_back(window);
}

void popModalWindow(HWND window)
{
    // The search runs from the back, so when a window was pushed twice its latest entry goes, even
    // if it is not on top; std::next(found).base() turns the reverse iterator into the forward
    // iterator of that same element.
    const auto found = std::find(g_modalWindows.rbegin(), g_modalWindows.rend(), window);
    if (found != g_modalWindows.rend())
        g_modalWindows.erase(std::next(found).base());
}

void setModelessWindow(HWND window)
{
    g_modelessWindow = window;
}

void routeMessage(MSG& message)
{
    // Only one branch applies. While any modal window is up, every message is offered to the
    // innermost one, so the modeless window and the accelerators are never tried. The modeless
    // window is offered only messages addressed to itself or its children.
    if (!g_modalWindows.empty()) {
        if (IsDialogMessageW(g_modalWindows.back(), &message))
            return;
    } else if (g_modelessWindow && (message.hwnd == g_modelessWindow || IsChild(g_modelessWindow, message.hwnd))) {
        if (IsDialogMessageW(g_modelessWindow, &message))
            return;
    } else if (g_mainWindow && g_accelerators && TranslateAcceleratorW(g_mainWindow, g_accelerators, &message)) {
        return;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

int runMessageLoop()
{
    MSG message{};
    // GetMessageW returns 0 for WM_QUIT and -1 on failure, so the loop ends on either.
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        routeMessage(message);
    // After WM_QUIT, wParam holds the code that was given to PostQuitMessage.
    return static_cast<int>(message.wParam);
}

bool processPendingMessages(bool holdKeyboard)
{
    MSG message{};
    const auto next = [&] {
        if (!holdKeyboard)
            return PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != 0;
        // Two peeks cover every message number except WM_KEYFIRST to WM_KEYLAST, so keyboard
        // messages stay queued in order.
        return PeekMessageW(&message, nullptr, 0, WM_KEYFIRST - 1, PM_REMOVE) != 0 ||
            PeekMessageW(&message, nullptr, WM_KEYLAST + 1, UINT_MAX, PM_REMOVE) != 0;
    };
    while (next()) {
        if (message.message == WM_QUIT) {
            // WM_QUIT is posted again so the loop that owns it still ends.
            PostQuitMessage(static_cast<int>(message.wParam));
            return true;
        }
        routeMessage(message);
    }
    return false;
}

} // namespace vorlet::win32
