// Vorlet — the text form of a digest.
// SPDX-License-Identifier: MIT
#include "integrity/digestformat.h"

namespace {

constexpr char HEX_DIGITS[] = "0123456789ABCDEF";

} // namespace

// FormatDigest: two upper-case digits per byte, and "-" after every fourth
// byte that is not the last.
std::string FormatDigest(std::span<const uint8_t> bytes)
{
    std::string text;
    text.reserve(bytes.size() * 2 + bytes.size() / 4);
    for (size_t i = 1; i <= bytes.size(); ++i) {
        const uint8_t b = bytes[i - 1];
        text += HEX_DIGITS[b >> 4];
        text += HEX_DIGITS[b & 0x0F];
        if (i < bytes.size() && i % 4 == 0)
            text += '-';
    }
    return text;
}
