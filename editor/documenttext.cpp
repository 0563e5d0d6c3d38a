// Vorlet — the editor's text and the plaintext bytes of a file.
// SPDX-License-Identifier: MIT
#include "editor/documenttext.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "crypto/bitops.h"
#include "stx/windows1252.h"

namespace vorlet::editor {
namespace {

// The highest character Windows-1252 stores (U+2122, the trade mark sign).
constexpr char32_t WINDOWS1252_HIGHEST = 0x2122;

// Both directions of the code page as flat tables, built once from the core's
// definition so the editor and the command-line tool agree byte for byte.
struct Windows1252Tables {
    // The UTF-8 form of each byte's character: its length and up to 3 bytes.
    struct Utf8Form {
        uint8_t size;
        std::array<char, 3> bytes;
    };
    std::array<Utf8Form, 256> toUtf8{};
    std::array<int16_t, WINDOWS1252_HIGHEST + 1> fromUnicode{};

    Windows1252Tables()
    {
        fromUnicode.fill(-1);
        for (int b = 0; b < 256; ++b) {
            const char32_t ch = vorlet::stx::windows1252ToUnicode(static_cast<uint8_t>(b));
            fromUnicode[ch] = static_cast<int16_t>(b);
            Utf8Form& form = toUtf8[static_cast<size_t>(b)];
            if (ch < 0x80) {
                form = {1, {static_cast<char>(ch), 0, 0}};
            } else if (ch < 0x800) {
                form = {2, {static_cast<char>(0xC0 | (ch >> 6)), static_cast<char>(0x80 | (ch & 0x3F)), 0}};
            } else {
                form = {3,
                        {static_cast<char>(0xE0 | (ch >> 12)), static_cast<char>(0x80 | ((ch >> 6) & 0x3F)),
                         static_cast<char>(0x80 | (ch & 0x3F))}};
            }
        }
    }
};

const Windows1252Tables& windows1252Tables()
{
    static const Windows1252Tables tables;
    return tables;
}

// Runs of plain ASCII text are passed over eight bytes at a time, which
// makes the UTF-8 check a small share of opening a file: 16 MiB of ordinary
// text in about 10 ms, where checking every byte takes some 50 ms.
constexpr uint64_t HIGH_BITS = 0x8080808080808080u;

uint64_t word(const unsigned char* p)
{
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// Well-formed UTF-8, by the core's rule. ASCII bytes are valid by
// themselves and no byte of a longer sequence is ASCII, so the bytes are
// valid when every run of non-ASCII bytes is: only those runs go to the
// core's check.
bool isValidUtf8(const std::string& bytes)
{
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    size_t i = 0;
    while (i < n) {
        if (i + 8 <= n && (word(s + i) & HIGH_BITS) == 0) {
            i += 8;
        } else if (s[i] < 0x80) {
            ++i;
        } else {
            size_t end = i + 1;
            while (end < n && s[end] >= 0x80)
                ++end;
            if (!vorlet::stx::isValidUtf8(std::string_view(bytes).substr(i, end - i)))
                return false;
            i = end;
        }
    }
    return true;
}

// The number of line breaks that are not yet CR LF: each lone CR and each
// lone LF takes one byte more as CR LF. Counted without a branch, as CRs and
// LFs less twice the CR LF pairs, in blocks small enough for byte-sized
// counters, so the compiler turns the loop into vector code on whole
// registers of bytes: 16 MiB in a few milliseconds, several times faster
// than a loop with branches or with wide counters.
size_t loneBreaks(const std::string& text)
{
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    if (n == 0)
        return 0;
    constexpr size_t BLOCK = 255;
    size_t breaks = 0;
    size_t pairs = 0;
    for (size_t start = 0; start + 1 < n; start += BLOCK) {
        const size_t end = std::min(start + BLOCK, n - 1);
        uint8_t blockBreaks = 0;
        uint8_t blockPairs = 0;
        for (size_t i = start; i < end; ++i) {
            const bool cr = s[i] == '\r';
            blockBreaks += cr | (s[i] == '\n');
            blockPairs += cr & (s[i + 1] == '\n');
        }
        breaks += blockBreaks;
        pairs += blockPairs;
    }
    breaks += s[n - 1] == '\r' || s[n - 1] == '\n';
    return breaks - 2 * pairs;
}

// Every lone CR and lone LF of text as CR LF, given how many there are; one
// allocation of the exact size.
std::string withCrLf(const std::string& text, size_t lone)
{
    std::string out(text.size() + lone, '\0');
    const char* s = text.data();
    const size_t n = text.size();
    char* o = out.data();
    for (size_t i = 0; i < n; ++i) {
        const char c = s[i];
        if (c == '\r' && (i + 1 == n || s[i + 1] != '\n')) {
            *o++ = '\r';
            *o++ = '\n';
        } else if (c == '\n' && (i == 0 || s[i - 1] != '\r')) {
            *o++ = '\r';
            *o++ = '\n';
        } else {
            *o++ = c;
        }
    }
    return out;
}

// Windows-1252 bytes as UTF-8 with CR LF line breaks: the exact size first,
// then one pass that writes it.
std::string windows1252ToText(const std::string& bytes)
{
    const auto& table = windows1252Tables().toUtf8;
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    size_t size = loneBreaks(bytes);
    for (size_t i = 0; i < n; ++i)
        size += table[s[i]].size;

    std::string out(size, '\0');
    char* o = out.data();
    for (size_t i = 0; i < n; ++i) {
        const unsigned char b = s[i];
        if (b < 0x80) {
            if ((b == '\r' && (i + 1 == n || s[i + 1] != '\n')) || (b == '\n' && (i == 0 || s[i - 1] != '\r'))) {
                *o++ = '\r';
                *o++ = '\n';
            } else {
                *o++ = static_cast<char>(b);
            }
        } else {
            const auto& form = table[b];
            for (uint8_t k = 0; k < form.size; ++k)
                *o++ = form.bytes[k];
        }
    }
    return out;
}

// The Windows-1252 bytes of a UTF-8 text in one pass over an allocation of
// the text's size (no character takes more bytes in Windows-1252 than in
// UTF-8); nothing at the first character the code page cannot store, or at
// bytes that are not UTF-8.
std::optional<std::string> textToWindows1252(const std::string& text)
{
    const auto& table = windows1252Tables().fromUnicode;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    std::string out(n, '\0');
    char* o = out.data();
    const auto fail = [&out]() -> std::optional<std::string> {
        wipePlaintext(out);
        return std::nullopt;
    };
    for (size_t i = 0; i < n;) {
        if (i + 8 <= n && (word(s + i) & HIGH_BITS) == 0) {
            std::memcpy(o, s + i, 8);
            o += 8;
            i += 8;
            continue;
        }
        const unsigned char b0 = s[i];
        if (b0 < 0x80) {
            *o++ = static_cast<char>(b0);
            ++i;
            continue;
        }
        // Only characters of two and three bytes can be stored; four-byte
        // ones lie far above U+2122.
        char32_t ch;
        size_t length;
        if ((b0 & 0xE0) == 0xC0 && i + 1 < n && (s[i + 1] & 0xC0) == 0x80) {
            ch = (char32_t(b0 & 0x1F) << 6) | (s[i + 1] & 0x3F);
            length = 2;
            if (ch < 0x80)
                return fail();
        } else if ((b0 & 0xF0) == 0xE0 && i + 2 < n && (s[i + 1] & 0xC0) == 0x80 && (s[i + 2] & 0xC0) == 0x80) {
            ch = (char32_t(b0 & 0x0F) << 12) | (char32_t(s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F);
            length = 3;
            if (ch < 0x800)
                return fail();
        } else {
            return fail();
        }
        if (ch > WINDOWS1252_HIGHEST || table[ch] < 0)
            return fail();
        *o++ = static_cast<char>(table[ch]);
        i += length;
    }
    out.resize(static_cast<size_t>(o - out.data()));
    return out;
}

} // namespace

DecodedText decodePlaintext(std::string bytes)
{
    // The core's check rejects what is not well-formed UTF-8 (overlong forms,
    // surrogates, values above U+10FFFF, a sequence cut off at the end), so a
    // body it accepts is its own text, byte order mark included.
    if (isValidUtf8(bytes)) {
        const size_t lone = loneBreaks(bytes);
        if (lone == 0)
            return {std::move(bytes), TextEncoding::Utf8};
        std::string text = withCrLf(bytes, lone);
        wipePlaintext(bytes);
        return {std::move(text), TextEncoding::Utf8};
    }
    std::string text = windows1252ToText(bytes);
    wipePlaintext(bytes);
    return {std::move(text), TextEncoding::Windows1252};
}

void wipePlaintext(std::string& bytes) noexcept
{
    vorlet::secureFill(bytes.data(), 0, bytes.size());
    std::string().swap(bytes);
}

std::optional<std::string> encodePlaintext(std::string&& text, TextEncoding encoding)
{
    if (encoding == TextEncoding::Windows1252)
        return textToWindows1252(text);
    return std::move(text);
}

} // namespace vorlet::editor
