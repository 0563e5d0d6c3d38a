// Vorlet — the editor's text and the plaintext bytes of a file: line breaks
// and character encoding, converted without loss.
// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

namespace vorlet::editor {

/**
 * How a document's text is stored in its file: as it was read, UTF-8 for a
 * new document.
 */
enum class TextEncoding { Utf8, Windows1252 };

struct DecodedText {
    /** The editor's text: UTF-8, every line break CR LF. */
    std::string text;
    /** The encoding the plaintext was read in, and is saved back in. */
    TextEncoding encoding;
};

/**
 * The editor's text of a decrypted body. A body that is valid UTF-8 reads as
 * UTF-8, as it is (a leading byte order mark is kept, so it is written back);
 * any other reads as Windows-1252, every byte one character, so nothing is
 * lost. Then CR LF, a lone CR and a lone LF each become one line break, CR
 * LF. Zero bytes are ordinary characters. The bytes are taken over, so a
 * UTF-8 body whose line breaks are all CR LF becomes the text without a copy.
 */
DecodedText decodePlaintext(std::string bytes);

/**
 * The plaintext bytes of the editor's text (UTF-8, line breaks CR LF). In
 * UTF-8 the plaintext is the text itself: it is moved into the result. In
 * Windows-1252 every character becomes its byte; when the text holds a
 * character that code page cannot store, the result is nothing and the text
 * is left as it was.
 */
std::optional<std::string> encodePlaintext(std::string&& text, TextEncoding encoding);

/** Overwrites the bytes of a plaintext or a text (a write the compiler keeps) and frees them. */
void wipePlaintext(std::string& bytes) noexcept;

} // namespace vorlet::editor
