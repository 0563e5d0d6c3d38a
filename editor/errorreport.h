// Vorlet — the text of the top-level error report.
// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace vorlet::editor {

/**
 * What the top-level error report shows for a failure's text: the text with
 * a full stop appended when it does not already end in one. For UTF-8 and
 * for the Windows editor's UTF-16 text alike.
 */
template <class Char>
std::basic_string<Char> errorReportText(std::basic_string_view<Char> text)
{
    std::basic_string<Char> shown(text);
    if (shown.empty() || shown.back() != Char('.'))
        shown.push_back(Char('.'));
    return shown;
}

} // namespace vorlet::editor
