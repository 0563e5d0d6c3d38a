// Vorlet — vorlet-cli on Windows: UTF-8 and UTF-16.
// SPDX-License-Identifier: MIT
#include "cli/utf16.h"

#include <windows.h>

#include <climits>

namespace vorlet::cli {

// Two passes: the first call, with no buffer, returns the byte count, and the second fills a
// string of exactly that size. WC_ERR_INVALID_CHARS makes the count fail on an unpaired surrogate,
// which gives none.
std::optional<std::string> toUtf8(std::wstring_view text)
{
    // Returned early because a count of zero below is taken as failure.
    if (text.empty())
        return std::string();
    // Each UTF-16 unit becomes at most three UTF-8 bytes, so under this bound the byte count still
    // fits an int.
    if (text.size() > INT_MAX / 3)
        return std::nullopt;
    const int length = static_cast<int>(text.size());
    const int n = ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), length, nullptr, 0, nullptr,
                                        nullptr);
    if (n <= 0)
        return std::nullopt;
    std::string out(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), length, out.data(), n, nullptr, nullptr);
    return out;
}

std::wstring toUtf16(std::string_view text)
{
    if (text.empty() || text.size() > INT_MAX)
        return std::wstring();
    const int length = static_cast<int>(text.size());
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
    // A failed count leaves n at 0 or less, and the result is then empty.
    std::wstring out(static_cast<size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0)
        ::MultiByteToWideChar(CP_UTF8, 0, text.data(), length, out.data(), n);
    return out;
}

} // namespace vorlet::cli
