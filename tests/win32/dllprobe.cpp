// Vorlet tests — a DLL that says it was loaded: when a process loads it, it
// leaves an empty file beside itself, its own path with ".loaded" added.
// Copies of it, named as the DLLs a program looks for, show whether the
// program ever takes a DLL from where it should not (dllsearch.sh). It
// needs nothing but kernel32, so that it loads wherever it is found.
// SPDX-License-Identifier: MIT
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID)
{
    if (reason != DLL_PROCESS_ATTACH)
        return TRUE;
    wchar_t path[MAX_PATH + 8];
    const DWORD n = GetModuleFileNameW(self, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return TRUE;
    lstrcatW(path, L".loaded");
    const HANDLE mark = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (mark != INVALID_HANDLE_VALUE)
        CloseHandle(mark);
    return TRUE;
}
