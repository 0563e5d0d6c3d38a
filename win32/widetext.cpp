// Vorlet — text across the Win32 edge.
// SPDX-License-Identifier: MIT
#include "win32/widetext.h"

#include "crypto/bitops.h"

namespace vorlet::win32 {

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
    vorlet::secureFill(text.data(), 0, text.size() * sizeof(wchar_t));
    text.clear();
}

} // namespace vorlet::win32
