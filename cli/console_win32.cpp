// Vorlet — vorlet-cli: the standard streams (Windows). Data in binary mode,
// so that no CR is added or taken; a message to a console goes through
// WriteConsoleW, anything else gets the UTF-8 bytes.
// SPDX-License-Identifier: MIT
#include "cli/console.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdio>
#include <optional>

#include "stx/utf16.h"

namespace vorlet::cli {

namespace {

// Writes to the standard stream `which` if it is a console: none if it is
// not, else whether all was written.
std::optional<bool> writeConsole(DWORD which, std::string_view text)
{
    const HANDLE handle = ::GetStdHandle(which);
    DWORD mode = 0;
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr || !::GetConsoleMode(handle, &mode))
        return std::nullopt;
    const std::wstring wide = vorlet::stx::toWide(text);
    for (size_t at = 0; at < wide.size();) {
        // Large writes to a console fail on some systems; 8 KiB pieces do not.
        const DWORD piece = static_cast<DWORD>(std::min<size_t>(wide.size() - at, 8192));
        DWORD written = 0;
        if (!::WriteConsoleW(handle, wide.data() + at, piece, &written, nullptr) || written == 0)
            return false;
        at += written;
    }
    return true;
}

bool isConsole(DWORD which)
{
    const HANDLE handle = ::GetStdHandle(which);
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && handle != nullptr && ::GetConsoleMode(handle, &mode);
}

} // namespace

void prepareStandardStreams()
{
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

void printError(std::string_view text)
{
    if (!writeConsole(STD_ERROR_HANDLE, text))
        std::fwrite(text.data(), 1, text.size(), stderr);
}

bool printOutput(std::string_view text)
{
    if (std::fflush(stdout) != 0)
        return false;
    if (const auto written = writeConsole(STD_OUTPUT_HANDLE, text))
        return *written;
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
}

bool descriptorIsOpen(int fd)
{
    // -1 for a descriptor that is not open, -2 for a standard descriptor
    // without a handle (a program started without standard input).
    const intptr_t handle = ::_get_osfhandle(fd);
    return handle != -1 && handle != -2;
}

bool standardOutputIsTerminal()
{
    return isConsole(STD_OUTPUT_HANDLE);
}

bool standardErrorIsTerminal()
{
    return isConsole(STD_ERROR_HANDLE);
}

size_t standardErrorColumns()
{
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!::GetConsoleScreenBufferInfo(::GetStdHandle(STD_ERROR_HANDLE), &info))
        return 0;
    return static_cast<size_t>(info.srWindow.Right - info.srWindow.Left + 1);
}

} // namespace vorlet::cli
