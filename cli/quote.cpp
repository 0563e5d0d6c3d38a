// Vorlet — vorlet-cli: names in messages.
// SPDX-License-Identifier: MIT
#include "cli/quote.h"

#include <cstdint>

namespace vorlet::cli {

namespace {

// The length of the UTF-8 sequence at text[at] when it is a valid one and
// no control character (C1, U+0080 to U+009F, which a terminal may take as
// the start of a command just as ESC); 0 otherwise. ASCII is not asked.
size_t printableSequence(std::string_view text, size_t at)
{
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(at);
    size_t length = 0;
    uint32_t code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return 0;
    }
    if (at + length > text.size())
        return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(at + i) & 0x3Fu);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    if (overlong || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF || code <= 0x9F)
        return 0;
    return length;
}

} // namespace

bool hasControlCharacters(std::string_view name)
{
    for (size_t at = 0; at < name.size();) {
        const auto c = static_cast<uint8_t>(name[at]);
        if (c < 0x80) {
            if (c < 0x20 || c == 0x7F)
                return true;
            ++at;
            continue;
        }
        const size_t n = printableSequence(name, at);
        if (n == 0)
            return true;
        at += n;
    }
    return false;
}

std::string quoted(std::string_view name)
{
    std::string out;
    out.reserve(name.size() + 2);
    out += '"';
    if (!hasControlCharacters(name)) {
        out.append(name);
        out += '"';
        return out;
    }
    for (size_t at = 0; at < name.size();) {
        const auto c = static_cast<uint8_t>(name[at]);
        if (c >= 0x80) {
            if (const size_t n = printableSequence(name, at)) {
                out.append(name.substr(at, n));
                at += n;
                continue;
            }
        }
        ++at;
        switch (c) {
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        default:
            if (c < 0x20 || c >= 0x7F) {
                out += '\\';
                out += static_cast<char>('0' + (c >> 6));
                out += static_cast<char>('0' + ((c >> 3) & 7));
                out += static_cast<char>('0' + (c & 7));
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
    return out;
}

} // namespace vorlet::cli
