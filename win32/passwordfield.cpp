// Vorlet — the password entry fields of the two prompts.
// SPDX-License-Identifier: MIT
#include "win32/passwordfield.h"

#include "win32/widetext.h"

namespace vorlet::win32 {
namespace {

std::wstring fieldText(HWND field)
{
    const int length = GetWindowTextLengthW(field);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(field, text.data(), length + 1);
    text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
    return text;
}

} // namespace

void makePasswordField(HWND field)
{
    SendMessageW(field, EM_SETPASSWORDCHAR, L'*', 0);
}

std::string passwordText(HWND field)
{
    std::wstring text = fieldText(field);
    std::string utf8 = toUtf8(text);
    wipeWide(text);
    return utf8;
}

bool sameText(HWND first, HWND second)
{
    std::wstring a = fieldText(first);
    std::wstring b = fieldText(second);
    const bool same = a == b;
    wipeWide(a);
    wipeWide(b);
    return same;
}

void clearPasswordField(HWND field)
{
    SetWindowTextW(field, L"");
    SendMessageW(field, EM_EMPTYUNDOBUFFER, 0, 0);
}

} // namespace vorlet::win32
