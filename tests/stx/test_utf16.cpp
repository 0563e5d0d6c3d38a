// Vorlet — tests of the UTF-8 and UTF-16 conversion: well-formed text both
// ways, the one rule for ill-formed sequences, and a cross-check against the
// Windows-1252 unit's own UTF-8 check.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "stx/utf16.h"
#include "stx/windows1252.h"

using namespace vorlet::stx;
using namespace std::string_literals;

namespace {

TEST(Utf16, WellFormedTextRoundTrips)
{
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    const Case cases[] = {
        {"", u""},
        {"plain ASCII\r\n", u"plain ASCII\r\n"},
        {"a\0b"s, u"a\0b"s},
        {"Gr\xC3\xBC\xC3\x9F"
         "e \xE2\x82\xAC",
         u"Gr\u00FC\u00DFe \u20AC"},
        // The ends of each length: U+007F, U+0080, U+07FF, U+0800, U+FFFF,
        // U+10000, U+10FFFF, and the characters beside the surrogates.
        {"\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF", u"\u007F\u0080\u07FF\u0800\uFFFF"},
        {"\xED\x9F\xBF\xEE\x80\x80", u"\uD7FF\uE000"},
        {"\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", u"\U00010000\U0010FFFF"},
        {"lock \xF0\x9F\x94\x92", u"lock \xD83D\xDD12"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toUtf16(c.utf8), c.utf16) << c.utf8;
        EXPECT_EQ(toUtf16Exact(c.utf8), c.utf16) << c.utf8;
        EXPECT_EQ(toUtf8(c.utf16), c.utf8) << c.utf8;
        EXPECT_EQ(toUtf8Exact(c.utf16), c.utf8) << c.utf8;
    }
}

// Each ill-formed sequence becomes one U+FFFD over its longest well-formed
// start; the exact forms refuse the text.
TEST(Utf16, IllFormedUtf8)
{
    struct Case {
        const char* what;
        std::string utf8;
        std::u16string replaced;
    };
    const Case cases[] = {
        {"stray continuation byte", "a\x80z", u"a\uFFFDz"},
        {"bytes that never occur", "\xC0\xC1\xF5\xFF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"overlong two-byte form of '/'", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"overlong three-byte form", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        {"overlong four-byte form", "\xF0\x80\x80\xAF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"encoded high surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"encoded low surrogate", "\xED\xBF\xBF", u"\uFFFD\uFFFD\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"truncated three-byte sequence", "\xE2\x82z", u"\uFFFDz"},
        {"truncated four-byte sequence at the end", "a\xF0\x9F\x94", u"a\uFFFD"},
        {"lead byte followed by a lead byte", "\xC3\xC3\xA9", u"\uFFFD\u00E9"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toUtf16(c.utf8), c.replaced) << c.what;
        EXPECT_FALSE(toUtf16Exact(c.utf8)) << c.what;
    }
}

TEST(Utf16, UnpairedSurrogates)
{
    struct Case {
        const char* what;
        std::u16string utf16;
        std::string replaced;
    };
    const Case cases[] = {
        {"high surrogate at the end", u"a\xD83D", "a\xEF\xBF\xBD"},
        {"low surrogate alone", u"\xDE00z", "\xEF\xBF\xBDz"},
        {"high surrogate before a letter", u"\xD83Dz", "\xEF\xBF\xBDz"},
        {"pair in the wrong order", u"\xDD12\xD83D", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"two high surrogates, then a pair", u"\xD83D\xD83D\xDD12", "\xEF\xBF\xBD\xF0\x9F\x94\x92"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toUtf8(c.utf16), c.replaced) << c.what;
        EXPECT_FALSE(toUtf8Exact(c.utf16)) << c.what;
    }
}

// A refused conversion leaves what the string held; a replacing one says
// that it replaced.
TEST(Utf16, AppendReportsAndRefuses)
{
    std::u16string wide = u"kept";
    EXPECT_FALSE(appendUtf16("\xFF", wide, IllFormed::Refuse));
    EXPECT_EQ(wide, u"kept");
    EXPECT_FALSE(appendUtf16("\xFF", wide));
    EXPECT_EQ(wide, u"kept\uFFFD");
    EXPECT_TRUE(appendUtf16("!", wide, IllFormed::Refuse));
    EXPECT_EQ(wide, u"kept\uFFFD!");

    std::string narrow = "kept";
    EXPECT_FALSE(appendUtf8(std::u16string_view(u"\xD800"), narrow, IllFormed::Refuse));
    EXPECT_EQ(narrow, "kept");
    EXPECT_TRUE(appendUtf8(std::u16string_view(u"\u00E9"), narrow, IllFormed::Refuse));
    EXPECT_EQ(narrow, "kept\xC3\xA9");
}

// Every scalar value survives UTF-8 and UTF-16 and back, and every surrogate
// code point is refused in its UTF-8 form.
TEST(Utf16, EveryCodePoint)
{
    for (char32_t ch = 0; ch <= 0x10FFFF; ++ch) {
        char bytes[4];
        const std::string utf8(bytes, encodeUtf8(ch, bytes));
        const DecodedCharacter back = decodeUtf8(utf8, 0);
        const bool surrogate = ch >= 0xD800 && ch <= 0xDFFF;
        if (surrogate) {
            ASSERT_FALSE(back.valid) << std::hex << static_cast<uint32_t>(ch);
            continue;
        }
        ASSERT_TRUE(back.valid && back.ch == ch && back.units == utf8.size()) << std::hex << static_cast<uint32_t>(ch);
        const std::u16string utf16 = toUtf16(utf8);
        ASSERT_EQ(utf16.size(), ch > 0xFFFF ? 2u : 1u) << std::hex << static_cast<uint32_t>(ch);
        ASSERT_EQ(toUtf8(utf16), utf8) << std::hex << static_cast<uint32_t>(ch);
    }
}

// The conversion and the Windows-1252 unit's independent check agree on
// which byte strings are UTF-8, over random strings biased towards the bytes
// that make and break sequences.
TEST(Utf16, AgreesWithTheIndependentUtf8Check)
{
    std::mt19937 random(20261218);
    const unsigned char interesting[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC1, 0xC2,
                                         0xDF, 0xE0, 0xE1, 0xED, 0xEE, 0xEF, 0xF0, 0xF1, 0xF4, 0xF5, 0xFF};
    std::uniform_int_distribution<size_t> pick(0, sizeof interesting - 1);
    std::uniform_int_distribution<size_t> length(0, 8);
    for (int round = 0; round < 200000; ++round) {
        std::string bytes(length(random), '\0');
        for (char& b : bytes)
            b = static_cast<char>(interesting[pick(random)]);
        const auto exact = toUtf16Exact(bytes);
        ASSERT_EQ(exact.has_value(), isValidUtf8(bytes)) << testing::PrintToString(bytes);
        if (exact) {
            ASSERT_EQ(toUtf8(*exact), bytes);
        }
    }
}

} // namespace
