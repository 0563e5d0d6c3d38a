// Vorlet — the editor's text and the plaintext bytes of a file: line breaks
// and character encoding, converted without loss.
// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <QString>
#include <QStringView>

namespace vorlet::ui {

enum class TextEncoding { Utf8, Windows1252 };

struct DecodedText {
    /** The characters of the plaintext, line breaks as they were (CR LF, CR or LF). */
    QString text;
    TextEncoding encoding;
};

/**
 * The text of a decrypted body. A body that is valid UTF-8 reads as UTF-8
 * (a leading byte order mark is kept as U+FEFF); any other reads as
 * Windows-1252, every byte to one character, so nothing is lost. Zero bytes
 * are ordinary characters. The editor turns CR LF, a lone CR and a lone LF
 * each into one line break when it takes the text.
 */
DecodedText decodePlaintext(std::string_view bytes);

/**
 * The plaintext bytes of the editor's raw text, in which each line break is
 * the paragraph separator U+2029: every line break becomes CR LF and every
 * other character is stored as it is. Nothing when encoding is
 * Windows-1252 and the text holds a character that code page cannot store.
 */
std::optional<std::string> encodePlaintext(QStringView rawText, TextEncoding encoding);

} // namespace vorlet::ui
