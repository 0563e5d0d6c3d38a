// Vorlet — tests of searching the Windows pane's text: the system's case
// folding and word characters, whether a selection is an occurrence (what
// Replace replaces), and the lines Go To counts.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "win32/panesearch.h"

using namespace vorlet::win32;
using vorlet::editor::TextSearch;

namespace {

TEST(PaneSearch, SystemRulesFoldBeyondAsciiAndKnowWords)
{
    const auto& rules = systemCharacterRules();
    EXPECT_EQ(rules.fold(L'A'), rules.fold(L'a'));
    EXPECT_EQ(rules.fold(L'\u00C4'), rules.fold(L'\u00E4')); // Ä ä
    EXPECT_EQ(rules.fold(L'\u0416'), rules.fold(L'\u0436')); // Cyrillic Zhe
    EXPECT_NE(rules.fold(L'a'), rules.fold(L'b'));
    EXPECT_EQ(rules.fold(L'1'), L'1');
    EXPECT_EQ(rules.fold(static_cast<wchar_t>(0xD83D)), static_cast<wchar_t>(0xD83D));
    for (wchar_t word : {L'a', L'Z', L'7', L'_', L'\u00E9', L'\u0436'})
        EXPECT_TRUE(rules.isWordCharacter(word)) << static_cast<int>(word);
    for (wchar_t other : {L' ', L'-', L'.', L'\r', L'\n', L'\t', L'"'})
        EXPECT_FALSE(rules.isWordCharacter(other)) << static_cast<int>(other);
}

TEST(PaneSearch, FindsWithTheSystemRulesAcrossLines)
{
    const std::wstring text = L"Gr\u00FC\u00DFe\r\nSTRASSE gr\u00DC\u00DFe";
    TextSearch<wchar_t> search{L"gr\u00FC\u00DFe", false, true, false};
    auto found = vorlet::editor::findInText<wchar_t>(text, 0, 0, search, systemCharacterRules());
    ASSERT_TRUE(found);
    EXPECT_EQ(found->start, 0u);
    found = vorlet::editor::findInText<wchar_t>(text, 0, 5, search, systemCharacterRules());
    ASSERT_TRUE(found);
    EXPECT_EQ(found->start, 15u);
    EXPECT_FALSE(found->wrapped);
    // With match case, "grüße" is neither; "Grüße" only the first, found again from the start.
    search.matchCase = true;
    EXPECT_FALSE(vorlet::editor::findInText<wchar_t>(text, 0, 0, search, systemCharacterRules()));
    search.what = L"Gr\u00FC\u00DFe";
    found = vorlet::editor::findInText<wchar_t>(text, 0, 5, search, systemCharacterRules());
    ASSERT_TRUE(found);
    EXPECT_EQ(found->start, 0u);
    EXPECT_TRUE(found->wrapped);
}

TEST(PaneSearch, ASelectionIsReplacedOnlyWhenItIsAnOccurrence)
{
    const std::wstring text = L"cat category Cat";
    struct Case {
        size_t start, end;
        bool matchCase, wholeWord;
        bool expected;
    };
    const Case cases[] = {
        {0, 3, false, false, true},    {0, 3, true, true, true},
        {13, 16, false, true, true},   {13, 16, true, false, false}, // "Cat" is not "cat" with match case
        {4, 7, false, false, true},                                  // "cat" inside "category"
        {4, 7, false, true, false},                                  // ... but not a whole word
        {0, 2, false, false, false},                                 // shorter than an occurrence
        {1, 4, false, false, false},                                 // same length, not an occurrence
        {3, 3, false, false, false},                                 // no selection
        {14, 17, false, false, false},                               // past the end
    };
    for (const Case& c : cases) {
        const TextSearch<wchar_t> search{L"cat", c.matchCase, c.wholeWord, false};
        EXPECT_EQ(selectionMatches(text, c.start, c.end, search), c.expected)
            << c.start << ".." << c.end << " case " << c.matchCase << " word " << c.wholeWord;
    }
}

TEST(PaneSearch, LinesForGoTo)
{
    const std::wstring text = L"one\r\ntwo\nthree\r\n\r\nlast";
    EXPECT_EQ(lineCount(text), 5);
    EXPECT_EQ(lineCount(L""), 1);
    EXPECT_EQ(lineCount(L"ends with a break\r\n"), 2);
    struct Case {
        int line;
        std::optional<size_t> start;
    };
    const Case cases[] = {{1, 0}, {2, 5}, {3, 9}, {4, 16}, {5, 18}, {6, std::nullopt}, {0, std::nullopt}};
    for (const Case& c : cases) {
        EXPECT_EQ(lineStart(text, c.line), c.start) << c.line;
        if (c.start) {
            EXPECT_EQ(lineAt(text, *c.start), c.line) << c.line;
        }
    }
    EXPECT_EQ(lineAt(text, 3), 1);  // on the CR that ends line 1
    EXPECT_EQ(lineAt(text, 99), 5); // past the end: the last line
}

} // namespace
