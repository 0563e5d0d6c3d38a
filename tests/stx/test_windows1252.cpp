// Vorlet tests — Windows-1252, UTF-8 validity and the password candidates.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "stx/securetextfile.h"
#include "stx/windows1252.h"

namespace {

// Each of the 256 bytes maps to a character that maps back to the same byte, so the mapping has no
// gaps and no two bytes share a character.
TEST(Windows1252, EveryByteHasACharacterThatEncodesBack)
{
    // The counter is an int, not a uint8_t, because a byte counter could never reach 256 and the
    // loop would not end.
    for (int b = 0; b < 256; ++b) {
        const char32_t ch = vorlet::stx::windows1252ToUnicode(static_cast<uint8_t>(b));
        const auto back = vorlet::stx::unicodeToWindows1252(ch);
        // ASSERT rather than EXPECT: the next line dereferences the optional, which must not
        // happen when it is empty.
        ASSERT_TRUE(back) << "byte " << b;
        EXPECT_EQ(*back, b);
    }
    // The code page's own characters in 80..9F, and the five undefined bytes as C1 controls.
    const std::vector<std::pair<uint8_t, char32_t>> cases = {
        {0x80, 0x20AC}, {0x8A, 0x0160}, {0x99, 0x2122}, {0x9F, 0x0178}, {0x81, 0x0081}, {0x8D, 0x008D},
        {0x8F, 0x008F}, {0x90, 0x0090}, {0x9D, 0x009D}, {0xA0, 0x00A0}, {0xFC, 0x00FC}, {0x41, 0x0041}};
    for (const auto& [byte, ch] : cases)
        EXPECT_EQ(vorlet::stx::windows1252ToUnicode(byte), ch) << std::hex << int(byte);
}

// The C1 controls whose bytes the code page gives to its own characters, and any code point above
// its range, get no byte; only the five undefined bytes keep their C1 controls.
TEST(Windows1252, CharactersItCannotStore)
{
    for (char32_t ch :
         {char32_t(0x80), char32_t(0x82), char32_t(0x9E), char32_t(0x100), char32_t(0x20AD), char32_t(0x1F600)})
        EXPECT_FALSE(vorlet::stx::unicodeToWindows1252(ch)) << std::hex << uint32_t(ch);
}

// The conversion is all or nothing: one character without a byte, or input that is not UTF-8,
// gives an empty optional and no partial string, while empty input converts to an empty string.
TEST(Windows1252, FromUtf8)
{
    EXPECT_EQ(vorlet::stx::utf8ToWindows1252("Gr\xC3\xBC\xC3\x9F"
                                             "e \xE2\x82\xAC"),
              "Gr\xFC\xDF"
              "e \x80");
    EXPECT_EQ(vorlet::stx::utf8ToWindows1252(""), "");
    EXPECT_FALSE(vorlet::stx::utf8ToWindows1252("\xE2\x82\xAD")) << "U+20AD has no byte";
    // This is the converted output of the first case, fed back in: Windows-1252 bytes, which are
    // not valid UTF-8.
    EXPECT_FALSE(vorlet::stx::utf8ToWindows1252("Gr\xFC\xDF"
                                                "e"))
        << "not UTF-8";
}

TEST(Utf8, ValidityTable)
{
    const std::vector<std::pair<std::string, bool>> cases = {
        {"", true},
        {"ascii", true},
        {"\xC3\xBC", true},
        {"\xE2\x82\xAC", true},
        {"\xF0\x9F\x98\x80", true},
        {"\xF4\x8F\xBF\xBF", true},  // U+10FFFF
        {"\xC3", false},             // cut short
        {"\x80", false},             // stray continuation byte
        {"\xC0\xAF", false},         // overlong
        {"\xE0\x80\xAF", false},     // overlong
        {"\xED\xA0\x80", false},     // surrogate
        {"\xF4\x90\x80\x80", false}, // above U+10FFFF
        {"\xF8\x88\x80\x80\x80", false},
        {"a\xFC"
         "b",
         false},
    };
    // PrintToString escapes the failing case's bytes, so the log shows which entry failed.
    for (const auto& [bytes, valid] : cases)
        EXPECT_EQ(vorlet::stx::isValidUtf8(bytes), valid) << testing::PrintToString(bytes);
}

// The bytes as given come first; a second candidate is added only when they convert to
// Windows-1252 and the result differs, so ASCII and empty passwords give a single candidate.
TEST(PasswordCandidates, Utf8FirstThenWindows1252WhereItDiffers)
{
    using List = std::vector<vorlet::stx::SecretString>;
    EXPECT_EQ(vorlet::stx::passwordCandidates("plain"), List{"plain"});
    EXPECT_EQ(vorlet::stx::passwordCandidates(""), List{""});
    EXPECT_EQ(vorlet::stx::passwordCandidates("Gr\xC3\xBC\xC3\x9F"
                                              "e"),
              (List{"Gr\xC3\xBC\xC3\x9F"
                    "e",
                    "Gr\xFC\xDF"
                    "e"}));
    EXPECT_EQ(vorlet::stx::passwordCandidates("\xE2\x82\xAC"
                                              "5"),
              (List{"\xE2\x82\xAC"
                    "5",
                    "\x80"
                    "5"}));
    // A character Windows-1252 lacks, or bytes that are not UTF-8: the bytes alone.
    EXPECT_EQ(vorlet::stx::passwordCandidates("\xCE\xA9mega"), List{"\xCE\xA9mega"});
    EXPECT_EQ(vorlet::stx::passwordCandidates("Gr\xFC\xDF"
                                              "e"),
              List{"Gr\xFC\xDF"
                   "e"});
}

} // namespace
