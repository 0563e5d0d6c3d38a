// Vorlet — vorlet-cli: undoing on Ctrl+C (Windows). The system runs a
// console control handler on a thread of its own while the program goes
// on, then ends the program; the handler restores the console's echo and
// removes the temporary file first. A lock keeps it from doing so while the
// file is being put in place.
// SPDX-License-Identifier: MIT
#include "cli/cleanup.h"

#include <windows.h>

#include <atomic>
#include <cstring>

#include "stx/utf16.h"

namespace vorlet::cli {

namespace {

// The longest path Win32 calls take, in UTF-16 units.
constexpr size_t MAX_WIDE_PATH = 32768;

SRWLOCK g_lock = SRWLOCK_INIT;
wchar_t g_temporaryPath[MAX_WIDE_PATH];
std::atomic<bool> g_haveTemporary{false};
HANDLE g_console = nullptr;
DWORD g_consoleMode = 0;
std::atomic<bool> g_haveConsole{false};

BOOL WINAPI onControl(DWORD event)
{
    // Taken and kept: the program ends here, and nothing may put the file
    // in place in between.
    ::AcquireSRWLockExclusive(&g_lock);
    if (g_haveConsole.load())
        ::SetConsoleMode(g_console, g_consoleMode);
    // The file is open for writing (shared for deletion): it goes when the
    // program has ended.
    if (g_haveTemporary.load())
        ::DeleteFileW(g_temporaryPath);
    // Ended as Windows ends a program on Ctrl+C, with STATUS_CONTROL_C_EXIT,
    // at once: the other thread is still in the middle of its work, so no
    // exit code of the program's own may run. Other events (the console
    // closing, logoff, shutdown) go on to the system's handler.
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT)
        ::TerminateProcess(::GetCurrentProcess(), STATUS_CONTROL_C_EXIT);
    return FALSE;
}

} // namespace

void installInterruptHandlers()
{
    ::SetConsoleCtrlHandler(onControl, TRUE);
}

void rememberConsoleMode(void* input, unsigned long mode)
{
    g_console = input;
    g_consoleMode = mode;
    g_haveConsole.store(true);
}

void forgetTerminal()
{
    g_haveConsole.store(false);
}

void rememberTemporaryFile(const std::string& path)
{
    g_haveTemporary.store(false);
    const std::wstring wide = vorlet::stx::toWide(path);
    if (wide.size() >= MAX_WIDE_PATH)
        return;
    std::memcpy(g_temporaryPath, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
    g_haveTemporary.store(true);
}

void forgetTemporaryFile()
{
    g_haveTemporary.store(false);
}

InterruptBlock::InterruptBlock()
{
    ::AcquireSRWLockExclusive(&g_lock);
}

InterruptBlock::~InterruptBlock()
{
    ::ReleaseSRWLockExclusive(&g_lock);
}

} // namespace vorlet::cli
