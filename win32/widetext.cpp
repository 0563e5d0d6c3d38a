// Vorlet — text across the Win32 edge.
// SPDX-License-Identifier: MIT
#include "win32/widetext.h"

#include <windows.h>

#include <limits>
#include <stdexcept>

namespace vorlet::win32 {
namespace {

int checkedLength(size_t size)
{
    if (size > static_cast<size_t>(std::numeric_limits<int>::max()))
        throw std::length_error("Text too long");
    return static_cast<int>(size);
}

} // namespace

std::wstring toWide(std::string_view utf8)
{
    if (utf8.empty())
        return {};
    const int length = checkedLength(utf8.size());
    const int needed = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
    std::wstring wide(static_cast<size_t>(needed), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, wide.data(), needed);
    return wide;
}

std::string toUtf8(std::wstring_view wide)
{
    if (wide.empty())
        return {};
    const int length = checkedLength(wide.size());
    const int needed = WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(needed), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, utf8.data(), needed, nullptr, nullptr);
    return utf8;
}

std::wstring fileDialogFilter(std::wstring_view written)
{
    std::wstring filter(written);
    for (wchar_t& c : filter) {
        if (c == L'|')
            c = L'\0';
    }
    // The last part's end, and the end of the list.
    filter.push_back(L'\0');
    filter.push_back(L'\0');
    return filter;
}

void wipeWide(std::wstring& text) noexcept
{
    SecureZeroMemory(text.data(), text.size() * sizeof(wchar_t));
    text.clear();
}

} // namespace vorlet::win32
