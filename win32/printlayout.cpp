// Vorlet — the pages of a printed text.
// SPDX-License-Identifier: MIT
#include "win32/printlayout.h"

#include <algorithm>

namespace vorlet::win32 {
namespace {

bool isLowSurrogate(wchar_t unit)
{
    // A low surrogate is the second unit of a pair, so a break just before one would split the
    // pair.
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Appends the printed lines of one line of the text, starting at offset.
void wrapLine(std::wstring_view line, size_t offset, const FitFunction& fit, std::vector<PrintedLine>& out)
{
    // A blank line still yields one zero-length printed line, so it takes up a line on the page.
    if (line.empty()) {
        out.push_back({offset, 0});
        return;
    }
    size_t at = 0;
    while (at < line.size()) {
        const std::wstring_view rest = line.substr(at);
        size_t fits = std::min(fit(rest), rest.size());
        if (fits == rest.size()) {
            out.push_back({offset + at, rest.size()});
            return;
        }
        // The last space at or before the first character that does not fit.
        const size_t space = rest.substr(0, fits + 1).find_last_of(L' ');
        size_t length = 0;
        size_t next = 0;
        // A space at 0 would leave an empty printed line, so that case takes the hard break
        // instead.
        if (space != std::wstring_view::npos && space > 0) {
            // Spaces before the break are trimmed. For "ab  cd" with fits 3, the last space is at
            // 3, length is 2 and next is 4.
            length = rest.substr(0, space).find_last_not_of(L' ') + 1;
            next = rest.find_first_not_of(L' ', space);
            if (next == std::wstring_view::npos)
                next = rest.size();
        } else {
            // At least one unit is taken so the loop always moves on. A break before a low
            // surrogate steps back one unit, or, when only one unit fits, takes both units of the
            // pair.
            fits = std::max<size_t>(fits, 1);
            if (fits < rest.size() && isLowSurrogate(rest[fits]))
                fits = fits > 1 ? fits - 1 : fits + 1;
            length = fits;
            next = fits;
        }
        out.push_back({offset + at, length});
        at += next;
    }
}

} // namespace

std::vector<PrintedPage> layoutPages(std::wstring_view text, int linesPerPage, const FitFunction& fit)
{
    std::vector<PrintedLine> lines;
    size_t start = 0;
    // The loop ends when start reaches the end of the text, so a final LF adds no empty line.
    while (start < text.size()) {
        size_t end = text.find(L'\n', start);
        const size_t next = end == std::wstring_view::npos ? text.size() : end + 1;
        if (end == std::wstring_view::npos)
            end = text.size();
        // The CR of a CR LF is left off the line, while start still counts in the whole text.
        if (end > start && text[end - 1] == L'\r')
            --end;
        wrapLine(text.substr(start, end - start), start, fit, lines);
        start = next;
    }
    // A linesPerPage below 1 is treated as 1.
    const size_t perPage = static_cast<size_t>(std::max(1, linesPerPage));
    std::vector<PrintedPage> pages;
    for (size_t first = 0; first < lines.size(); first += perPage) {
        const size_t last = std::min(lines.size(), first + perPage);
        pages.emplace_back(lines.begin() + static_cast<std::ptrdiff_t>(first),
                           lines.begin() + static_cast<std::ptrdiff_t>(last));
    }
    if (pages.empty())
        pages.emplace_back();
    return pages;
}

std::wstring expandTabs(std::wstring_view text, int tabSize)
{
    const size_t stop = static_cast<size_t>(std::max(1, tabSize));
    std::wstring out;
    out.reserve(text.size());
    size_t column = 0;
    for (const wchar_t unit : text) {
        if (unit == L'\t') {
            // For example, with stop 8 and column 3, the tab gives 5 spaces. Columns count code
            // units, and they restart after CR or LF.
            const size_t spaces = stop - column % stop;
            out.append(spaces, L' ');
            column += spaces;
        } else {
            out.push_back(unit);
            column = (unit == L'\n' || unit == L'\r') ? 0 : column + 1;
        }
    }
    return out;
}

} // namespace vorlet::win32
