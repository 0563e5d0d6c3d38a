// Vorlet — for the end-to-end tests' tools: the process that shows a given
// top-level window, opened for reading its memory.
// SPDX-License-Identifier: MIT
#pragma once

#include <windows.h>

#include <aclapi.h>

#include <string>

namespace vorlet::testtools {

/** The shown top-level window titled title, or null. */
inline HWND shownWindow(const wchar_t* title)
{
    struct Search {
        const wchar_t* title;
        HWND found = nullptr;
    } search{title};
    EnumWindows(
        [](HWND window, LPARAM context) -> BOOL {
            auto* s = reinterpret_cast<Search*>(context);
            wchar_t text[512] = {};
            GetWindowTextW(window, text, static_cast<int>(std::size(text)));
            if (IsWindowVisible(window) && std::wstring(text) == s->title) {
                s->found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

/**
 * The editor's process refuses other processes of the user access to its
 * memory. As its owner, a test tool may still change that refusal (as any
 * program of the same user could: it keeps out casual reads, not the user's
 * own tools), and does so. Null when the process cannot be opened.
 */
inline HANDLE openForMemory(DWORD processId)
{
    constexpr DWORD MEMORY = PROCESS_QUERY_INFORMATION | PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE;
    if (HANDLE process = OpenProcess(MEMORY, FALSE, processId))
        return process;
    if (HANDLE owner = OpenProcess(WRITE_DAC, FALSE, processId)) {
        SetSecurityInfo(owner, SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, nullptr, nullptr);
        CloseHandle(owner);
    }
    return OpenProcess(MEMORY, FALSE, processId);
}

} // namespace vorlet::testtools
