// Vorlet — the editor's text and the plaintext bytes of a file.
// SPDX-License-Identifier: MIT
#include "app/documenttext.h"

#include <array>
#include <cstdint>

#include <QStringDecoder>

#include "stx/windows1252.h"

namespace vorlet::ui {
namespace {

// The editor's line break in its raw text.
constexpr char16_t PARAGRAPH_SEPARATOR = 0x2029;
// The highest character Windows-1252 stores (U+2122, the trade mark sign).
constexpr char16_t WINDOWS1252_HIGHEST = 0x2122;

// Both directions of the code page as flat tables, built once from the core's
// definition so the editor and the command-line tool agree byte for byte.
struct Windows1252Tables {
    std::array<char16_t, 256> toUnicode{};
    std::array<int16_t, WINDOWS1252_HIGHEST + 1> fromUnicode{};

    Windows1252Tables()
    {
        fromUnicode.fill(-1);
        for (int b = 0; b < 256; ++b) {
            const char32_t ch = stx::windows1252ToUnicode(static_cast<uint8_t>(b));
            toUnicode[b] = static_cast<char16_t>(ch);
            fromUnicode[ch] = static_cast<int16_t>(b);
        }
    }
};

const Windows1252Tables& windows1252Tables()
{
    static const Windows1252Tables tables;
    return tables;
}

bool isHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c < 0xDC00;
}

bool isLowSurrogate(char16_t c)
{
    return c >= 0xDC00 && c < 0xE000;
}

// UTF-8 in two passes, the exact size first, so 16 MiB of text costs one
// allocation and no re-growth. A lone surrogate (which no decoded file and no
// keyboard produces) becomes U+FFFD, as everywhere in the toolkit.
std::string encodeUtf8(QStringView raw)
{
    const char16_t* s = raw.utf16();
    const qsizetype n = raw.size();
    size_t size = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i];
        if (c < 0x80)
            size += 1;
        else if (c < 0x800 || c == PARAGRAPH_SEPARATOR)
            size += 2;
        else if (isHighSurrogate(c) && i + 1 < n && isLowSurrogate(s[i + 1])) {
            size += 4;
            ++i;
        } else
            size += 3;
    }

    std::string out(size, '\0');
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = s[i];
        if (c < 0x80) {
            *o++ = static_cast<unsigned char>(c);
        } else if (c == PARAGRAPH_SEPARATOR) {
            *o++ = '\r';
            *o++ = '\n';
        } else if (c < 0x800) {
            *o++ = static_cast<unsigned char>(0xC0 | (c >> 6));
            *o++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
        } else if (isHighSurrogate(static_cast<char16_t>(c)) && i + 1 < n && isLowSurrogate(s[i + 1])) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
            *o++ = static_cast<unsigned char>(0xF0 | (c >> 18));
            *o++ = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
            *o++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
            *o++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
        } else {
            if (isHighSurrogate(static_cast<char16_t>(c)) || isLowSurrogate(static_cast<char16_t>(c)))
                c = 0xFFFD;
            *o++ = static_cast<unsigned char>(0xE0 | (c >> 12));
            *o++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
            *o++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::optional<std::string> encodeWindows1252(QStringView raw)
{
    const auto& table = windows1252Tables().fromUnicode;
    const char16_t* s = raw.utf16();
    const qsizetype n = raw.size();
    size_t size = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i];
        if (c == PARAGRAPH_SEPARATOR)
            size += 2;
        else if (c > WINDOWS1252_HIGHEST || table[c] < 0)
            return std::nullopt;
        else
            size += 1;
    }

    std::string out(size, '\0');
    char* o = out.data();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i];
        if (c == PARAGRAPH_SEPARATOR) {
            *o++ = '\r';
            *o++ = '\n';
        } else {
            *o++ = static_cast<char>(table[c]);
        }
    }
    return out;
}

} // namespace

DecodedText decodePlaintext(std::string_view bytes)
{
    // The toolkit's decoder rejects what is not well-formed UTF-8 (overlong
    // forms, surrogates, values above U+10FFFF, a sequence cut off at the
    // end), so a body it accepts is read without loss. ConvertInitialBom keeps
    // a leading byte order mark, which is then written back.
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (!decoder.hasError())
        return {std::move(text), TextEncoding::Utf8};

    const auto& table = windows1252Tables().toUnicode;
    text = QString(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (const char b : bytes)
        *out++ = table[static_cast<unsigned char>(b)];
    return {std::move(text), TextEncoding::Windows1252};
}

std::optional<std::string> encodePlaintext(QStringView rawText, TextEncoding encoding)
{
    if (encoding == TextEncoding::Windows1252)
        return encodeWindows1252(rawText);
    return encodeUtf8(rawText);
}

} // namespace vorlet::ui
