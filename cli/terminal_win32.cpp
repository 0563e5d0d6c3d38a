// Vorlet — vorlet-cli: the password on the console (Windows). The console
// is opened as CONIN$ and CONOUT$, so it is found even when standard input
// and output are redirected, and read with ReadConsoleW, so that what is
// typed arrives as UTF-16 whatever the console's code page.
// SPDX-License-Identifier: MIT
#include "cli/terminal.h"

#include <windows.h>

#include <string>
#include <string_view>

#include "cli/cleanup.h"
#include "crypto/bitops.h"
#include "stx/fileio.h"
#include "stx/utf16.h"

namespace vorlet::cli {

namespace {

// The longest line taken, in UTF-16 units: at most three UTF-8 bytes each,
// so that it always fits the password's reserved room.
constexpr size_t MAX_UNITS = kMaxPassword / 3;

HANDLE openConsole(const wchar_t* name)
{
    return ::CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         0, nullptr);
}

void write(HANDLE output, std::string_view text)
{
    const std::wstring wide = vorlet::stx::toWide(text);
    DWORD written = 0;
    ::WriteConsoleW(output, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
}

// UTF-16 units of a line, wiped when it goes; its room is fixed, so no copy
// is left behind in freed memory.
class WideLine {
public:
    WideLine() : m_units(new wchar_t[MAX_UNITS + 2]) { }
    ~WideLine()
    {
        vorlet::secureFill(m_units, 0, (MAX_UNITS + 2) * sizeof(wchar_t));
        delete[] m_units;
    }
    WideLine(const WideLine&) = delete;
    WideLine& operator=(const WideLine&) = delete;

    wchar_t* data() { return m_units; }
    size_t size() const { return m_size; }
    size_t room() const { return MAX_UNITS + 2 - m_size; }
    void grow(size_t n) { m_size += n; }
    void shrink(size_t n) { m_size -= n; }
    wchar_t last() const { return m_size ? m_units[m_size - 1] : 0; }

private:
    wchar_t* m_units;
    size_t m_size = 0;
};

} // namespace

Terminal::Terminal()
{
    const HANDLE input = openConsole(L"CONIN$");
    DWORD mode = 0;
    if (input == INVALID_HANDLE_VALUE || !::GetConsoleMode(input, &mode)) {
        if (input != INVALID_HANDLE_VALUE)
            ::CloseHandle(input);
        throw Failure(kUsage, "no terminal to ask for the password on: give --password-file or --password-fd");
    }
    const HANDLE output = openConsole(L"CONOUT$");
    if (output == INVALID_HANDLE_VALUE) {
        const int error = static_cast<int>(::GetLastError());
        ::CloseHandle(input);
        throw Failure(kFailure, "cannot use the terminal: " + vorlet::stx::systemErrorText(error));
    }
    m_input = input;
    m_output = output;
}

Terminal::~Terminal()
{
    ::CloseHandle(m_input);
    ::CloseHandle(m_output);
}

Password Terminal::ask(const char* prompt)
{
    const HANDLE input = m_input;
    DWORD saved = 0;
    if (!::GetConsoleMode(input, &saved))
        throw Failure(kFailure,
                      "cannot use the terminal: " + vorlet::stx::systemErrorText(vorlet::stx::lastSystemError()));
    // Line input, Ctrl+C handled by the system (it reaches the control
    // handler, which restores the mode), no echo.
    const DWORD quiet = (saved | ENABLE_LINE_INPUT | ENABLE_PROCESSED_INPUT) & ~static_cast<DWORD>(ENABLE_ECHO_INPUT);
    rememberConsoleMode(input, saved);
    ::SetConsoleMode(input, quiet);
    // Typed-ahead keys were meant for something else.
    ::FlushConsoleInputBuffer(input);

    WideLine line;
    bool complete = false;
    bool tooLong = false;
    int readError = 0;
    write(m_output, prompt);
    while (!complete) {
        DWORD n = 0;
        if (!::ReadConsoleW(input, line.data() + line.size(), static_cast<DWORD>(line.room()), &n, nullptr)) {
            readError = static_cast<int>(::GetLastError());
            break;
        }
        if (n == 0)
            break; // the console closed, or Ctrl+C: the control handler ends the program
        line.grow(n);
        complete = line.last() == L'\n';
        if (!complete && line.room() == 0) {
            tooLong = true;
            break;
        }
    }
    ::SetConsoleMode(input, saved);
    forgetTerminal();
    // The line break typed was not echoed.
    write(m_output, "\r\n");

    if (readError != 0)
        throw Failure(kFailure,
                      "cannot read the password from the terminal: " + vorlet::stx::systemErrorText(readError));
    if (tooLong)
        throw Failure(kFailure,
                      "the password in the terminal is longer than " + std::to_string(kMaxPassword) + " bytes");
    if (complete) {
        line.shrink(1);
        if (line.last() == L'\r')
            line.shrink(1);
    }
    // Ctrl+Z at the start of a line ends the input, as Ctrl+D does elsewhere:
    // the user gave up.
    if (!complete || (line.size() >= 1 && line.data()[0] == L'\x1A'))
        throw Failure(kFailure, "no password entered");

    Password password;
    vorlet::stx::SecretString& bytes = password.bytes();
    bytes.reserve(kMaxPassword);
    // Into the room reserved above: the line's length keeps it within it.
    vorlet::stx::appendUtf8(std::wstring_view(line.data(), line.size()), bytes);
    return password;
}

} // namespace vorlet::cli
