// Vorlet — tests of processing pending messages while a file is read into
// the pane: keyboard messages wait in the queue, everything else is handled.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "win32/messageloop.h"

using namespace vorlet::win32;

namespace {

std::vector<UINT> g_handled;

LRESULT CALLBACK recordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_KEYDOWN || message == WM_CHAR || message == WM_APP)
        g_handled.push_back(message);
    return DefWindowProcW(window, message, wParam, lParam);
}

TEST(MessageLoop, KeysTypedWhileAFileIsReadWaitForIt)
{
    WNDCLASSW type{};
    type.lpfnWndProc = recordingProc;
    type.hInstance = GetModuleHandleW(nullptr);
    type.lpszClassName = L"VorletRecordingWindow";
    RegisterClassW(&type);
    HWND window = CreateWindowExW(0, type.lpszClassName, L"", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                                  type.hInstance, nullptr);
    ASSERT_TRUE(window);
    g_handled.clear();
    PostMessageW(window, WM_KEYDOWN, 'A', 1);
    PostMessageW(window, WM_APP, 0, 0);
    PostMessageW(window, WM_CHAR, 'a', 1);

    // Held: the other message is handled, the keys stay queued, in order.
    processPendingMessages(true);
    EXPECT_EQ(g_handled, std::vector<UINT>{WM_APP});
    MSG waiting{};
    ASSERT_TRUE(PeekMessageW(&waiting, window, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(waiting.message, static_cast<UINT>(WM_KEYDOWN));

    // Then they are handled as usual.
    processPendingMessages();
    ASSERT_GE(g_handled.size(), 3u);
    EXPECT_EQ(g_handled[1], static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(g_handled.back(), static_cast<UINT>(WM_CHAR));
    EXPECT_FALSE(PeekMessageW(&waiting, window, 0, 0, PM_NOREMOVE));
    DestroyWindow(window);
}

} // namespace
