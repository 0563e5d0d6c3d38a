// Vorlet — UTF-8 and UTF-16, the one conversion between them. The core and
// the editor work in UTF-8; Windows's calls, windows and console take UTF-16.
//
// One rule for what is not well-formed, in both directions: every ill-formed
// sequence (a byte that starts or continues no UTF-8 character, an overlong
// or surrogate form, a code point beyond U+10FFFF, an unpaired surrogate)
// reads as one U+FFFD, over the longest start of a well-formed sequence it
// has (at least one unit). A conversion says whether it met one; where a
// replaced character would change what the text means (a path, a file
// name), the exact form refuses the text instead.
//
// The output is reserved once at its final size before it is written, so a
// string of secret memory (a password) is never reallocated on the way and
// leaves no copy behind.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vorlet::stx {

/** The character that stands for an ill-formed sequence. */
inline constexpr char32_t kReplacementCharacter = 0xFFFD;

/** One character read from UTF-8 or UTF-16. */
struct DecodedCharacter {
    char32_t ch;  // kReplacementCharacter for an ill-formed sequence
    size_t units; // the bytes or UTF-16 units it took, at least one
    bool valid;   // false for an ill-formed sequence
};

/** The character that starts at text[at] (at < text.size()). */
DecodedCharacter decodeUtf8(std::string_view text, size_t at);

/** The character that starts at text[at] (at < text.size()); Char is char16_t, or wchar_t on Windows. */
template <class Char>
DecodedCharacter decodeUtf16(std::basic_string_view<Char> text, size_t at)
{
    static_assert(sizeof(Char) == 2, "UTF-16 takes 16-bit units");
    const char32_t first = static_cast<char16_t>(text[at]);
    if (first < 0xD800 || first > 0xDFFF)
        return {first, 1, true};
    if (first <= 0xDBFF && at + 1 < text.size()) {
        const char32_t second = static_cast<char16_t>(text[at + 1]);
        if (second >= 0xDC00 && second <= 0xDFFF)
            return {0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00), 2, true};
    }
    return {kReplacementCharacter, 1, false};
}

/** Writes ch as UTF-8 to out (room for four bytes); returns how many bytes it took. */
size_t encodeUtf8(char32_t ch, char* out);

/** What a conversion does with an ill-formed sequence. */
enum class IllFormed {
    Replace, // writes U+FFFD for it
    Refuse,  // writes nothing at all
};

/**
 * Appends the UTF-16 form of utf8 to out (a string of char16_t, or of
 * wchar_t on Windows). Returns true when utf8 was well-formed; otherwise,
 * with IllFormed::Refuse, returns false and leaves out as it was.
 */
template <class String>
bool appendUtf16(std::string_view utf8, String& out, IllFormed illFormed = IllFormed::Replace)
{
    using Char = typename String::value_type;
    static_assert(sizeof(Char) == 2, "UTF-16 takes 16-bit units");
    size_t units = 0;
    bool wellFormed = true;
    for (size_t at = 0; at < utf8.size();) {
        const DecodedCharacter c = decodeUtf8(utf8, at);
        units += c.ch > 0xFFFF ? 2 : 1;
        wellFormed = wellFormed && c.valid;
        at += c.units;
    }
    if (!wellFormed && illFormed == IllFormed::Refuse)
        return false;
    out.reserve(out.size() + units);
    for (size_t at = 0; at < utf8.size();) {
        const DecodedCharacter c = decodeUtf8(utf8, at);
        if (c.ch > 0xFFFF) {
            out.push_back(static_cast<Char>(0xD800 + ((c.ch - 0x10000) >> 10)));
            out.push_back(static_cast<Char>(0xDC00 + ((c.ch - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<Char>(c.ch));
        }
        at += c.units;
    }
    return wellFormed;
}

/**
 * Appends the UTF-8 form of utf16 to out (a string of char). Returns true
 * when utf16 was well-formed; otherwise, with IllFormed::Refuse, returns
 * false and leaves out as it was.
 */
template <class Char, class String>
bool appendUtf8(std::basic_string_view<Char> utf16, String& out, IllFormed illFormed = IllFormed::Replace)
{
    static_assert(sizeof(typename String::value_type) == 1, "UTF-8 takes bytes");
    char bytes[4];
    size_t length = 0;
    bool wellFormed = true;
    for (size_t at = 0; at < utf16.size();) {
        const DecodedCharacter c = decodeUtf16(utf16, at);
        length += encodeUtf8(c.ch, bytes);
        wellFormed = wellFormed && c.valid;
        at += c.units;
    }
    if (!wellFormed && illFormed == IllFormed::Refuse)
        return false;
    out.reserve(out.size() + length);
    for (size_t at = 0; at < utf16.size();) {
        const DecodedCharacter c = decodeUtf16(utf16, at);
        out.append(bytes, encodeUtf8(c.ch, bytes));
        at += c.units;
    }
    return wellFormed;
}

/** UTF-8 to UTF-16, each ill-formed sequence replaced. */
std::u16string toUtf16(std::string_view utf8);
/** UTF-8 to UTF-16; none when utf8 is not well-formed. */
std::optional<std::u16string> toUtf16Exact(std::string_view utf8);
/** UTF-16 to UTF-8, each ill-formed sequence replaced. */
std::string toUtf8(std::u16string_view utf16);
/** UTF-16 to UTF-8; none when utf16 is not well-formed. */
std::optional<std::string> toUtf8Exact(std::u16string_view utf16);

#ifdef _WIN32
// The same for Windows's wide characters, which are UTF-16 units there.
std::wstring toWide(std::string_view utf8);
std::optional<std::wstring> toWideExact(std::string_view utf8);
std::string toUtf8(std::wstring_view wide);
std::optional<std::string> toUtf8Exact(std::wstring_view wide);
#endif

} // namespace vorlet::stx
