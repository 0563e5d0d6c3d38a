// Vorlet — the pane's text in the form the editor's logic holds it and back.
// SPDX-License-Identifier: MIT
#include "app/panetext.h"

#include <QStringDecoder>

namespace vorlet::ui {
namespace {

// The pane's line break in its raw text.
constexpr char16_t PARAGRAPH_SEPARATOR = 0x2029;

bool isHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c < 0xDC00;
}

bool isLowSurrogate(char16_t c)
{
    return c >= 0xDC00 && c < 0xE000;
}

} // namespace

// UTF-8 in two passes, the exact size first, so 16 MiB of text costs one
// allocation and no re-growth. A lone surrogate (which no decoded file and no
// keyboard produces) becomes U+FFFD, as everywhere in the toolkit.
std::string utf8FromPaneText(QStringView raw)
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

QString paneTextFromUtf8(std::string_view text)
{
    // QString::fromUtf8 would drop a leading byte order mark, which the file
    // keeps: ConvertInitialBom keeps it as U+FEFF, so it is written back.
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
}

} // namespace vorlet::ui
