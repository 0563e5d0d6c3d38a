// Vorlet — searching the editing pane's UTF-16 text: the system's character
// rules for Find and Replace, and the pane's lines (ended by CR LF or LF) for
// Go To. Over std::wstring_view, so it is tested without a window.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "editor/textsearch.h"

namespace vorlet::win32 {

/**
 * The system's rules for characters: case folded as the system lowers
 * letters, and word characters its letters and digits plus '_'. Built once,
 * as two tables over every UTF-16 code unit, so a search of a long text makes
 * no system call per character.
 */
const vorlet::editor::CharacterRules<wchar_t>& systemCharacterRules();

/**
 * Whether the selection [start, end) of text is itself an occurrence of the
 * search, so that Replace replaces it (and otherwise only finds).
 */
bool selectionMatches(std::wstring_view text, size_t start, size_t end,
                      const vorlet::editor::TextSearch<wchar_t>& search);

/** The number of lines of text: one more than its line breaks (CR LF, or LF alone). */
int lineCount(std::wstring_view text);

/** The 1-based line that the character at offset lies on. */
int lineAt(std::wstring_view text, size_t offset);

/** Where line (1-based) starts in text; nothing when the text has no such line. */
std::optional<size_t> lineStart(std::wstring_view text, int line);

} // namespace vorlet::win32
