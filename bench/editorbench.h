// Vorlet — what both editors' benchmarks share: the document they open and
// save, and the order in which the editor and its reference run.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <iterator>
#include <string>

namespace bench {

inline constexpr std::size_t DOCUMENT = 16u << 20;

/** size bytes (16 MiB unless told) of ordinary text: lines of words with CR LF, a few accented letters (UTF-8). */
inline std::string documentBytes(std::size_t size = DOCUMENT)
{
    static const char* const WORDS[] = {"the",   "quick", "brown",       "fox",    "jumps", "over",
                                        "lazy",  "dog",   "caf\xC3\xA9", "secure", "text",  "file",
                                        "notes", "on",    "monday",      "and",    "more",  "words"};
    std::string text;
    text.reserve(size + 128);
    unsigned state = 12345;
    std::size_t line = 0;
    while (text.size() < size - 64) {
        state = state * 1103515245u + 12345u;
        text += WORDS[(state >> 16) % std::size(WORDS)];
        if (++line % 11 == 0)
            text += "\r\n";
        else
            text += ' ';
    }
    // Whole words and a whole last line, so the text reads back as UTF-8.
    text.append(size - 2 - text.size(), 'x');
    text += "\r\n";
    return text;
}

// Runs the editor and its reference one after the other, the order changing
// from one call to the next: that evens out what the first one leaves to the
// second (warm caches, freed memory ready for reuse).
template <class Editor, class Reference>
void runInTurns(bool& editorFirst, Editor&& editor, Reference&& reference)
{
    editorFirst = !editorFirst;
    if (editorFirst) {
        editor();
        reference();
    } else {
        reference();
        editor();
    }
}

} // namespace bench
