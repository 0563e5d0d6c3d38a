// Vorlet — searching the editing pane's UTF-16 text.
// SPDX-License-Identifier: MIT
#include "win32/panesearch.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <vector>

using vorlet::editor::CharacterRules;
using vorlet::editor::TextSearch;

namespace vorlet::win32 {
namespace {

// There is one table entry for each UTF-16 code unit, indexed by the unit itself.
constexpr size_t kUnits = 0x10000;

struct CharacterTables {
    std::vector<wchar_t> folded;
    std::vector<bool> word;

    CharacterTables() : folded(kUnits), word(kUnits)
    {
        std::vector<wchar_t> all(kUnits);
        for (size_t unit = 0; unit < kUnits; ++unit)
            all[unit] = static_cast<wchar_t>(unit);
        // Each unit lowered on its own; surrogates stay as they are.
        for (size_t unit = 0; unit < kUnits; ++unit) {
            wchar_t one = all[unit];
            // A lone surrogate has no case of its own, so it is left unlowered.
            if (unit < 0xD800 || unit >= 0xE000)
                CharLowerBuffW(&one, 1);
            folded[unit] = one;
        }
        std::vector<WORD> types(kUnits);
        // One call classifies all 65536 units at once.
        GetStringTypeW(CT_CTYPE1, all.data(), static_cast<int>(kUnits), types.data());
        for (size_t unit = 0; unit < kUnits; ++unit)
            word[unit] = (types[unit] & (C1_ALPHA | C1_DIGIT)) != 0 || unit == L'_';
    }
};

} // namespace

const CharacterRules<wchar_t>& systemCharacterRules()
{
    // Both lambdas hold the shared tables, so the tables live as long as the rules do; the
    // function-local statics are built once, on the first call.
    static const auto tables = std::make_shared<const CharacterTables>();
    static const CharacterRules<wchar_t> rules{
        [t = tables](wchar_t unit) { return t->folded[static_cast<unsigned short>(unit)]; },
        [t = tables](wchar_t unit) { return static_cast<bool>(t->word[static_cast<unsigned short>(unit)]); },
    };
    return rules;
}

bool selectionMatches(std::wstring_view text, size_t start, size_t end, const TextSearch<wchar_t>& search)
{
    // The selection must be non-empty, lie inside the text and be exactly as long as search.what,
    // so a match whose length differs from the searched text is not accepted here.
    if (end > text.size() || start >= end || end - start != search.what.size())
        return false;
    // The text up to one character past the selection: enough for the
    // whole-word test, and a search that cannot run far.
    const std::wstring_view around = text.substr(0, std::min(text.size(), end + 1));
    TextSearch<wchar_t> forward = search;
    forward.backward = false;
    // The search is forced forward from start. It must find a match that starts exactly there
    // without wrapping, or the selection is not an occurrence.
    const auto found = vorlet::editor::findInText(around, start, start, forward, systemCharacterRules());
    return found && !found->wrapped && found->start == start;
}

int lineCount(std::wstring_view text)
{
    // Only LF is counted, so CR LF counts once. "a\r\nb" gives 2, and an empty text gives 1.
    return static_cast<int>(std::count(text.begin(), text.end(), L'\n')) + 1;
}

int lineAt(std::wstring_view text, size_t offset)
{
    offset = std::min(offset, text.size());
    // Only the LFs before offset are counted, so an offset on an LF belongs to the line that the
    // LF ends.
    return static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), L'\n')) + 1;
}

std::optional<size_t> lineStart(std::wstring_view text, int line)
{
    if (line < 1)
        return std::nullopt;
    size_t at = 0;
    for (int current = 1; current < line; ++current) {
        const size_t lineFeed = text.find(L'\n', at);
        if (lineFeed == std::wstring_view::npos)
            return std::nullopt;
        at = lineFeed + 1;
    }
    return at;
}

} // namespace vorlet::win32
