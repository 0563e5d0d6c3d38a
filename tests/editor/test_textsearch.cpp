// Vorlet — tests of Find and Replace All over UTF-16 text: case, whole
// words, wrapping both ways, the selection passed over, and Replace All in
// one pass that does not search its own replacements.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "editor/textsearch.h"

using namespace vorlet::editor;

namespace {

// Rules as a platform gives them; here ASCII letters fold, and letters,
// digits and '_' make words.
template <class Char>
CharacterRules<Char> asciiRules()
{
    // The first lambda folds A to Z to lower case and leaves every other unit unchanged; the
    // second decides word characters for Whole Word, digits included.
    return {
        [](Char c) { return c >= 'A' && c <= 'Z' ? static_cast<Char>(c - 'A' + 'a') : c; },
        [](Char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; }};
}

template <class Char>
std::basic_string<Char> widen(std::string_view ascii)
{
    // Copies each byte into one code unit, so "alpha" becomes five char16_t or wchar_t units and
    // offsets match the ASCII text; only ASCII input is carried over unchanged.
    return std::basic_string<Char>(ascii.begin(), ascii.end());
}

template <class Char>
class TextSearchTest : public testing::Test {
};
using CharTypes = testing::Types<char16_t, wchar_t>;
// Every typed test runs once for char16_t and once for wchar_t, so the search is checked at both
// code unit types.
TYPED_TEST_SUITE(TextSearchTest, CharTypes);

// "alpha" at 0, "Alpha" at 11, "alpha"bet at 23, "alpha" at 32 (of 37).
constexpr std::string_view TEXT = "alpha beta Alpha\r\nbeta alphabet alpha";

TYPED_TEST(TextSearchTest, FindsByCaseAndWholeWordAndWraps)
{
    using Char = TypeParam;
    const std::basic_string<Char> text = widen<Char>(TEXT);
    struct Case {
        const char* name;
        bool matchCase, wholeWord, backward;
        size_t selectionStart, selectionEnd;
        std::optional<size_t> start;
        bool wrapped;
    };
    // Traced on TEXT: a caret at 12 inside "Alpha" finds "alphabet" at 23, so a match starting
    // before the caret is not taken; Whole Word from 11 to 16 skips 23 for 32, and backward from
    // 32 skips 23 for 11; a selection past the text's end, 99 to 120, goes round to 0.
    const Case cases[] = {
        {"from the start", false, false, false, 0, 0, 0, false},
        {"the selection is passed over", false, false, false, 0, 5, 11, false},
        {"inside an occurrence", false, false, false, 12, 12, 23, false},
        {"match case", true, false, false, 0, 5, 23, false},
        {"whole word", false, true, false, 11, 16, 32, false},
        {"wraps to the start", false, false, false, 32, 37, 0, true},
        {"caret at the very end", false, false, false, 37, 37, 0, true},
        {"backward", false, false, true, 32, 37, 23, false},
        {"backward, whole word", false, true, true, 32, 37, 11, false},
        {"backward wraps to the end", false, false, true, 0, 5, 32, true},
        {"backward, match case, wraps", true, false, true, 0, 0, 32, true},
        {"selection beyond the text", false, false, false, 99, 120, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextSearch<Char> search{widen<Char>("alpha"), c.matchCase, c.wholeWord, c.backward};
        const auto found = findInText<Char>(text, c.selectionStart, c.selectionEnd, search, asciiRules<Char>());
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->start, *c.start);
        EXPECT_EQ(found->length, 5u);
        EXPECT_EQ(found->wrapped, c.wrapped);
    }
}

TYPED_TEST(TextSearchTest, NothingToFind)
{
    using Char = TypeParam;
    const std::basic_string<Char> text = widen<Char>(TEXT);
    const auto rules = asciiRules<Char>();
    const auto find = [&](std::string_view what, bool matchCase, bool wholeWord) {
        return findInText<Char>(text, 3, 3, TextSearch<Char>{widen<Char>(what), matchCase, wholeWord, false}, rules);
    };
    EXPECT_FALSE(find("gamma", false, false));
    EXPECT_FALSE(find("", false, false));
    EXPECT_FALSE(find("ALPHA", true, false));
    // "alphab" occurs at 23, but an "e" follows it, so as a whole word it is not there.
    EXPECT_FALSE(find("alphab", false, true));
    // A text to find longer than the whole text is not found.
    EXPECT_FALSE(find(std::string(TEXT) + "!", false, false));
    // The only occurrence, selected: found again, after going round.
    const auto only = findInText<Char>(text, 24, 31, TextSearch<Char>{widen<Char>("lphabet"), false, false, false},
                                       rules);
    ASSERT_TRUE(only);
    // The selection at 24 to 31 is passed over, the search goes round and finds the same place,
    // and reports it as wrapped.
    EXPECT_EQ(only->start, 24u);
    EXPECT_TRUE(only->wrapped);
}

TYPED_TEST(TextSearchTest, ReplaceAllInOnePass)
{
    using Char = TypeParam;
    const std::basic_string<Char> text = widen<Char>(TEXT);
    const auto rules = asciiRules<Char>();
    const auto replaceAll = [&](std::string_view what, bool matchCase, bool wholeWord, std::string_view by) {
        const std::basic_string<Char> replacement = widen<Char>(by);
        return replaceAllInText<Char>(text, TextSearch<Char>{widen<Char>(what), matchCase, wholeWord, false},
                                      replacement, rules);
    };
    auto r = replaceAll("alpha", false, false, "<alpha>");
    EXPECT_EQ(r.text, widen<Char>("<alpha> beta <alpha>\r\nbeta <alpha>bet <alpha>"));
    EXPECT_EQ(r.count, 4u);
    // With Match Case and Whole Word only "alpha" at 0 and at 32 qualify; replaced by nothing,
    // they leave the spaces beside them.
    r = replaceAll("alpha", true, true, "");
    EXPECT_EQ(r.text, widen<Char>(" beta Alpha\r\nbeta alphabet "));
    EXPECT_EQ(r.count, 2u);
    // Overlapping candidates are taken from the left, each once.
    const std::basic_string<Char> aaaa = widen<Char>("aaaaa");
    const std::basic_string<Char> b = widen<Char>("b");
    // In "aaaaa", "aa" matches at 0 and at 2, the scan resumes after each match, and the lone "a"
    // at 4 stays: "bba" with a count of 2.
    r = replaceAllInText<Char>(aaaa, TextSearch<Char>{widen<Char>("aa")}, b, rules);
    EXPECT_EQ(r.text, widen<Char>("bba"));
    EXPECT_EQ(r.count, 2u);
    r = replaceAll("gamma", false, false, "x");
    EXPECT_EQ(r.text, text);
    EXPECT_EQ(r.count, 0u);
    // An empty text to find replaces nothing and returns the text as it was.
    r = replaceAll("", false, false, "x");
    EXPECT_EQ(r.text, text);
    EXPECT_EQ(r.count, 0u);
}

} // namespace
