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

vorlet::stx::SecretString passwordText(HWND field)
{
    std::wstring text = fieldText(field);
    vorlet::stx::SecretString utf8 = vorlet::stx::secretString();
    if (!text.empty()) {
        // A field holds far fewer characters than an int counts.
        const int length = static_cast<int>(text.size());
        const int needed = WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
        utf8.reserve(static_cast<size_t>(needed));
        utf8.resize(static_cast<size_t>(needed));
        WideCharToMultiByte(CP_UTF8, 0, text.data(), length, utf8.data(), needed, nullptr, nullptr);
    }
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

namespace {

// Replaces the whole text of the field with text, recorded for undo as the
// field records typing.
void replaceAll(HWND field, const std::wstring& text)
{
    SendMessageW(field, EM_SETSEL, 0, -1);
    SendMessageW(field, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
}

} // namespace

void clearPasswordField(HWND field)
{
    // Emptying the field (or its undo buffer) only marks its buffers empty:
    // the characters stay where they were. So the text is first replaced by
    // as many "*" (the same length, so the field's buffer is written over
    // where it lies, not moved), which puts the typed text into the undo
    // buffer; deleting the "*" then writes them over that copy. A longer run
    // of "*" written and deleted the same way covers what earlier edits
    // left further along the undo buffer. The undo buffer is emptied last.
    const int length = GetWindowTextLengthW(field);
    if (length > 0) {
        replaceAll(field, std::wstring(static_cast<size_t>(length), L'*'));
        replaceAll(field, std::wstring());
    }
    constexpr size_t UNDO_COVER = 256;
    if (static_cast<size_t>(length) < UNDO_COVER) {
        replaceAll(field, std::wstring(UNDO_COVER, L'*'));
        replaceAll(field, std::wstring());
    }
    SendMessageW(field, EM_EMPTYUNDOBUFFER, 0, 0);
}

} // namespace vorlet::win32
