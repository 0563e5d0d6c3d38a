// Vorlet — tests of the printed pages' layout and of fitting the main window
// to its monitor's work area.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win32/printlayout.h"
#include "win32/windowplacement.h"

using namespace vorlet::win32;

namespace {

// A fixed-pitch printer: columns characters fit on a line.
FitFunction columns(size_t count)
{
    return [count](std::wstring_view piece) { return std::min(piece.size(), count); };
}

// The printed lines as strings, page by page.
std::vector<std::vector<std::wstring>> printed(std::wstring_view text, int linesPerPage, size_t width)
{
    std::vector<std::vector<std::wstring>> pages;
    for (const PrintedPage& page : layoutPages(text, linesPerPage, columns(width))) {
        pages.emplace_back();
        for (const PrintedLine& line : page)
            pages.back().emplace_back(text.substr(line.start, line.length));
    }
    return pages;
}

using Pages = std::vector<std::vector<std::wstring>>;

TEST(PrintLayout, WrapsAtSpacesAndBreaksLongWords)
{
    EXPECT_EQ(printed(L"the quick brown fox", 10, 10), (Pages{{L"the quick", L"brown fox"}}));
    // A space right where the width ends breaks there.
    EXPECT_EQ(printed(L"0123456789 next", 10, 10), (Pages{{L"0123456789", L"next"}}));
    // Runs of spaces at a break are not printed.
    EXPECT_EQ(printed(L"aaaa     bbbb", 10, 6), (Pages{{L"aaaa", L"bbbb"}}));
    // A word wider than the line is cut where the width ends.
    EXPECT_EQ(printed(L"abcdefghijklmno xy", 10, 6), (Pages{{L"abcdef", L"ghijkl", L"mno xy"}}));
    // A surrogate pair is never split: the cut comes before it.
    EXPECT_EQ(printed(L"abcd\xD83D\xDD12z", 10, 5), (Pages{{L"abcd", L"\xD83D\xDD12z"}}));
    // Even a printer that fits nothing prints a character per line.
    EXPECT_EQ(printed(L"ab", 10, 0), (Pages{{L"a", L"b"}}));
}

TEST(PrintLayout, KeepsLineBreaksAndEmptyLinesAndPages)
{
    EXPECT_EQ(printed(L"one\r\n\r\ntwo\nthree\r\n", 10, 20), (Pages{{L"one", L"", L"two", L"three"}}));
    EXPECT_EQ(printed(L"a\r\nb\r\nc\r\nd\r\ne", 2, 20), (Pages{{L"a", L"b"}, {L"c", L"d"}, {L"e"}}));
    // Wrapped lines count towards the page.
    EXPECT_EQ(printed(L"aa bb cc", 2, 2), (Pages{{L"aa", L"bb"}, {L"cc"}}));
    EXPECT_EQ(printed(L"", 5, 20), (Pages{{}}));
    EXPECT_EQ(printed(L"x", 0, 20), (Pages{{L"x"}}));
}

TEST(PrintLayout, ExpandsTabsToEveryEighthColumn)
{
    EXPECT_EQ(expandTabs(L"\tx"), L"        x");
    EXPECT_EQ(expandTabs(L"abc\tx\r\n12345678\ty"), L"abc     x\r\n12345678        y");
    EXPECT_EQ(expandTabs(L"a\tb", 4), L"a   b");
}

TEST(WindowPlacement, TheFrameFitsTheWorkArea)
{
    const RECT area{0, 0, 1280, 984};
    struct Case {
        RECT frame;
        RECT expected;
    };
    const Case cases[] = {
        {{196, 107, 892, 587}, {196, 107, 892, 587}},     // fits: unchanged
        {{392, 214, 1784, 1174}, {0, 24, 1280, 984}},     // 2x scale: shrunk and moved
        {{1000, 900, 1696, 1380}, {584, 504, 1280, 984}}, // sticks out: moved in
        {{-50, -20, 646, 460}, {0, 0, 696, 480}},         // off the top left
        {{100, 100, 3000, 300}, {0, 100, 1280, 300}},     // too wide only
    };
    for (const Case& c : cases) {
        const RECT fitted = fittedFrame(c.frame, area);
        EXPECT_EQ(fitted.left, c.expected.left);
        EXPECT_EQ(fitted.top, c.expected.top);
        EXPECT_EQ(fitted.right, c.expected.right);
        EXPECT_EQ(fitted.bottom, c.expected.bottom);
    }
    // A work area that does not start at the origin (a taskbar on the left, a second monitor).
    const RECT fitted = fittedFrame({0, 0, 800, 600}, {1280, 40, 2560, 1024});
    EXPECT_EQ(fitted.left, 1280);
    EXPECT_EQ(fitted.top, 40);
    EXPECT_EQ(fitted.right, 2080);
    EXPECT_EQ(fitted.bottom, 640);
}

} // namespace
