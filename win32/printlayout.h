// Vorlet — the pages of a printed text: its lines word-wrapped to the
// printable width and gathered into pages. Measuring is the caller's (the
// printer's font), so the routine runs and is tested without a printer.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlet::win32 {

/** One printed line: a piece of the text. */
struct PrintedLine {
    size_t start = 0;
    size_t length = 0;
};

/** The lines of one page, top to bottom. */
using PrintedPage = std::vector<PrintedLine>;

/**
 * How many leading characters of a piece of text fit in the printable width
 * (in the printer's font); any number up to its length.
 */
using FitFunction = std::function<size_t(std::wstring_view)>;

/**
 * The pages of text (lines ended by CR LF or LF): each line broken after the
 * last space that lets it fit, or, for a word wider than the page, where the
 * width ends (never inside a surrogate pair, never fewer than one character);
 * the spaces at a break are not printed. linesPerPage lines to a page (at
 * least one). A line break at the very end starts no further line. An empty
 * text is one empty page.
 */
std::vector<PrintedPage> layoutPages(std::wstring_view text, int linesPerPage, const FitFunction& fit);

/** text with each tab replaced by spaces up to the next multiple of tabSize columns. */
std::wstring expandTabs(std::wstring_view text, int tabSize = 8);

} // namespace vorlet::win32
