// Vorlet — the Windows-1252 code page, so that text and passwords written on
// systems that use it read back exactly.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorlet::stx {

/**
 * The character of a Windows-1252 byte. The five bytes the code page leaves
 * undefined (81, 8D, 8F, 90, 9D) read as the control characters of the same
 * number, so every byte has a character and decoding never loses a byte.
 */
char32_t windows1252ToUnicode(uint8_t byte);

/** The Windows-1252 byte of a character, or nothing when the code page cannot store it. */
std::optional<uint8_t> unicodeToWindows1252(char32_t ch);

/** The Windows-1252 bytes of a UTF-8 text, or nothing when the text is not valid UTF-8 or holds a character the code
 * page cannot store. */
std::optional<std::string> utf8ToWindows1252(std::string_view utf8);

/** True when bytes is well-formed UTF-8. */
bool isValidUtf8(std::string_view bytes);

} // namespace vorlet::stx
