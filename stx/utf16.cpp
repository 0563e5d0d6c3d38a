// Vorlet — UTF-8 and UTF-16.
// SPDX-License-Identifier: MIT
#include "stx/utf16.h"

#include <cstdint>

namespace vorlet::stx {

// Decodes one character and, for an ill-formed one, returns U+FFFD with units covering the lead
// byte and the continuation bytes that matched, so decoding resumes at the first byte that failed.
// Example: F0 90 41 gives units 2, and 41 then reads as 'A'.
DecodedCharacter decodeUtf8(std::string_view text, size_t at)
{
    // The cast makes bytes 80..FF compare as unsigned values rather than as negative chars.
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(at);
    if (lead < 0x80)
        return {lead, 1, true};
    // The lead byte fixes the length and the range of the second byte (which
    // shuts out overlong forms, surrogates and code points beyond U+10FFFF);
    // every later byte is 80..BF.
    size_t length = 0;
    // This range holds for the second byte only. The loop widens it to 80..BF after that byte.
    uint8_t low = 0x80;
    uint8_t high = 0xBF;
    char32_t ch = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        ch = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        ch = lead & 0x0F;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        ch = lead & 0x07;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        // This covers a bare continuation byte (80..BF), C0 and C1 (which could only start
        // overlong forms), and F5..FF. Each takes one unit.
        return {kReplacementCharacter, 1, false};
    }
    for (size_t i = 1; i < length; ++i) {
        // Returning i counts the lead byte and the i - 1 continuation bytes already accepted. A
        // truncated E2 82 at the end of the text gives units 2.
        if (at + i >= text.size() || byte(at + i) < low || byte(at + i) > high)
            return {kReplacementCharacter, i, false};
        ch = (ch << 6) | (byte(at + i) & 0x3F);
        low = 0x80;
        high = 0xBF;
    }
    return {ch, length, true};
}

// Example: U+20AC gives E2 82 AC, from 0x20AC >> 12 = 2, (0x20AC >> 6) & 0x3F = 0x02 and 0x20AC &
// 0x3F = 0x2C.
size_t encodeUtf8(char32_t ch, char* out)
{
    const auto put = [&](size_t i, uint32_t bits) { out[i] = static_cast<char>(static_cast<uint8_t>(bits)); };
    if (ch < 0x80) {
        put(0, ch);
        return 1;
    }
    if (ch < 0x800) {
        put(0, 0xC0 | (ch >> 6));
        put(1, 0x80 | (ch & 0x3F));
        return 2;
    }
    if (ch < 0x10000) {
        put(0, 0xE0 | (ch >> 12));
        put(1, 0x80 | ((ch >> 6) & 0x3F));
        put(2, 0x80 | (ch & 0x3F));
        return 3;
    }
    put(0, 0xF0 | (ch >> 18));
    put(1, 0x80 | ((ch >> 12) & 0x3F));
    put(2, 0x80 | ((ch >> 6) & 0x3F));
    put(3, 0x80 | (ch & 0x3F));
    return 4;
}

namespace {

// These templates share one body between the char16_t and wchar_t strings.
template <class String>
String utf16Of(std::string_view utf8)
{
    String out;
    appendUtf16(utf8, out);
    return out;
}

template <class String>
std::optional<String> exactUtf16Of(std::string_view utf8)
{
    String out;
    // With Refuse, a false result leaves out empty, so the caller gets nullopt rather than a
    // partial text.
    if (!appendUtf16(utf8, out, IllFormed::Refuse))
        return std::nullopt;
    return out;
}

template <class Char>
std::string utf8Of(std::basic_string_view<Char> utf16)
{
    std::string out;
    appendUtf8(utf16, out);
    return out;
}

template <class Char>
std::optional<std::string> exactUtf8Of(std::basic_string_view<Char> utf16)
{
    std::string out;
    if (!appendUtf8(utf16, out, IllFormed::Refuse))
        return std::nullopt;
    return out;
}

} // namespace

std::u16string toUtf16(std::string_view utf8)
{
    return utf16Of<std::u16string>(utf8);
}

std::optional<std::u16string> toUtf16Exact(std::string_view utf8)
{
    return exactUtf16Of<std::u16string>(utf8);
}

std::string toUtf8(std::u16string_view utf16)
{
    return utf8Of(utf16);
}

std::optional<std::string> toUtf8Exact(std::u16string_view utf16)
{
    return exactUtf8Of(utf16);
}

#ifdef _WIN32
// wchar_t is 16 bits on Windows, which the static_assert in appendUtf16 requires.
std::wstring toWide(std::string_view utf8)
{
    return utf16Of<std::wstring>(utf8);
}

std::optional<std::wstring> toWideExact(std::string_view utf8)
{
    return exactUtf16Of<std::wstring>(utf8);
}

std::string toUtf8(std::wstring_view wide)
{
    return utf8Of(wide);
}

std::optional<std::string> toUtf8Exact(std::wstring_view wide)
{
    return exactUtf8Of(wide);
}
#endif

} // namespace vorlet::stx
