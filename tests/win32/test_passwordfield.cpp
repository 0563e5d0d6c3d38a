// Vorlet — tests of the password fields: once a prompt is cleared, nothing
// typed into it is left anywhere in the process's memory, the field's text
// buffer and undo buffer included.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <string>

#include "win32/passwordfield.h"

using namespace vorlet::win32;

namespace {

// The typed texts never lie in this program as plain UTF-16: they are kept
// masked, typed one character at a time, and searched for by unmasking
// each character of memory as it is compared.
constexpr wchar_t MASK = 0x5A5A;

// Masked when compiled, so that the program's own image holds no plain copy.
template <size_t N>
struct Masked {
    wchar_t units[N - 1];
    consteval Masked(const wchar_t (&text)[N]) : units{}
    {
        for (size_t i = 0; i + 1 < N; ++i)
            units[i] = static_cast<wchar_t>(text[i] ^ MASK);
    }
    std::wstring text() const { return std::wstring(units, N - 1); }
};

// Types the masked text into the field as the keyboard would, with a slip
// corrected by Backspace after its first half.
void typeInto(HWND field, const std::wstring& maskedText)
{
    const size_t half = maskedText.size() / 2;
    for (size_t i = 0; i < maskedText.size(); ++i) {
        SendMessageW(field, WM_CHAR, static_cast<WPARAM>(maskedText[i] ^ MASK), 1);
        if (i + 1 == half) {
            SendMessageW(field, WM_CHAR, L'x', 1);
            SendMessageW(field, WM_CHAR, VK_BACK, 1);
        }
    }
}

// Types the text, then selects it all and types it again, as after a
// mismatch: the first typing goes whole into the field's undo buffer.
void typeTwice(HWND field, const std::wstring& maskedText)
{
    typeInto(field, maskedText);
    SendMessageW(field, EM_SETSEL, 0, -1);
    typeInto(field, maskedText);
}

// How many times the masked text appears, as UTF-16, in the readable memory
// of this process.
int copiesInMemory(const std::wstring& maskedText)
{
    int copies = 0;
    const auto* address = static_cast<const uint8_t*>(nullptr);
    MEMORY_BASIC_INFORMATION region;
    while (VirtualQuery(address, &region, sizeof region) == sizeof region) {
        const auto* base = static_cast<const uint8_t*>(region.BaseAddress);
        const DWORD readable = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
            PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
        if (region.State == MEM_COMMIT && (region.Protect & readable) != 0 && (region.Protect & PAGE_GUARD) == 0) {
            const auto* units = reinterpret_cast<const wchar_t*>(base);
            const size_t count = region.RegionSize / sizeof(wchar_t);
            for (size_t i = 0; i + maskedText.size() <= count; ++i) {
                size_t k = 0;
                while (k < maskedText.size() && static_cast<wchar_t>(units[i + k] ^ MASK) == maskedText[k])
                    ++k;
                copies += k == maskedText.size();
            }
        }
        address = base + region.RegionSize;
        if (address < base)
            break;
    }
    return copies;
}

HWND newPasswordField()
{
    const HWND field = CreateWindowExW(0, L"EDIT", L"", WS_POPUP | ES_AUTOHSCROLL | ES_PASSWORD, 0, 0, 200, 24, nullptr,
                                       nullptr, GetModuleHandleW(nullptr), nullptr);
    if (field)
        makePasswordField(field);
    return field;
}

TEST(PasswordField, ClearingLeavesNothingTypedInMemory)
{
    static constexpr Masked PASSWORD(L"Wq7#pass-Phrase-0815");
    static constexpr Masked CANARY(L"Kanarienvogel-4711-zwitschert");
    const std::wstring password = PASSWORD.text();
    const std::wstring canary = CANARY.text();
    // Searched for without its first character: emptying a buffer often
    // zeroes only that one.
    const std::wstring passwordTail = password.substr(1);
    const HWND field = newPasswordField();
    const HWND untouched = newPasswordField();
    ASSERT_TRUE(field && untouched);
    typeTwice(field, password);
    typeTwice(untouched, canary);

    // What was typed reads back, and the search finds a field's text.
    const vorlet::stx::SecretString typed = passwordText(field);
    std::string expected;
    for (const wchar_t c : password)
        expected += static_cast<char>(c ^ MASK);
    EXPECT_TRUE(std::string_view(typed) == expected) << "the field does not hold what was typed";
    EXPECT_GE(copiesInMemory(passwordTail), 1);
    EXPECT_GE(copiesInMemory(canary), 1) << "the search does not find a field's text";

    clearPasswordField(field);
    EXPECT_EQ(GetWindowTextLengthW(field), 0);
    EXPECT_EQ(SendMessageW(field, EM_CANUNDO, 0, 0), 0);
    EXPECT_EQ(copiesInMemory(passwordTail), 0) << "the typed password is still in memory";
    EXPECT_GE(copiesInMemory(canary), 1);

    // The field takes a new password afterwards as before.
    typeInto(field, canary);
    EXPECT_EQ(GetWindowTextLengthW(field), static_cast<int>(canary.size()));
    DestroyWindow(field);
    DestroyWindow(untouched);
}

} // namespace
