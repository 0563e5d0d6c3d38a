// Vorlet — tests of the text that crosses the Win32 edge: UTF-8 and UTF-16,
// and the file dialogs' filter.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "win32/widetext.h"

using namespace vorlet::win32;
using namespace std::string_literals;

namespace {

TEST(WideText, Utf8AndUtf16RoundTrip)
{
    struct Case {
        std::string utf8;
        std::wstring utf16;
    };
    const Case cases[] = {
        {"", L""},
        {"plain ASCII", L"plain ASCII"},
        {"line one\r\nline two\r\n", L"line one\r\nline two\r\n"},
        {"Gr\xC3\xBC\xC3\x9F"
         "e \xE2\x82\xAC",
         L"Gr\u00FC\u00DFe \u20AC"},
        // Beyond the first plane: a surrogate pair in UTF-16.
        {"lock \xF0\x9F\x94\x92", L"lock \xD83D\xDD12"},
        // A zero character inside the text is kept, with everything after it.
        {"a\0b"s, L"a\0b"s},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toWide(c.utf8), c.utf16) << c.utf8;
        EXPECT_EQ(toUtf8(c.utf16), c.utf8) << c.utf8;
    }
}

TEST(WideText, WhatIsNotValidBecomesTheReplacementCharacter)
{
    EXPECT_EQ(toWide("a\xFF"
                     "b"),
              L"a\uFFFDb");
    EXPECT_EQ(toUtf8(L"a\xD800"
                     L"b"),
              "a\xEF\xBF\xBD"
              "b");
}

TEST(WideText, FileDialogFilterEndsEachPartAndTheList)
{
    EXPECT_EQ(fileDialogFilter(L"Secure Text File|*.stx|All Files|*.*"),
              L"Secure Text File\0*.stx\0All Files\0*.*\0\0"s);
}

TEST(WideText, WipeEmptiesTheString)
{
    std::wstring secret = L"password";
    const wchar_t* storage = secret.data();
    wipeWide(secret);
    EXPECT_TRUE(secret.empty());
    // The characters are overwritten in place, not only forgotten.
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(storage[i], L'\0');
}

} // namespace
