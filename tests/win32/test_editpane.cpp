// Vorlet — tests of the Windows editor's pane (Scintilla) in a hidden
// window: its one undo step, its text in the editor's form (UTF-8, CR LF,
// zero bytes kept) with keys and pastes that keep that form, read-only
// while a file is read, its search with the behaviour of the editor's
// search, its lines for Go To, and that clearing it leaves nothing of its
// text in memory (with the program's wiped heap, linked in here too).
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "win32/systemheaders.h"

#include <Scintilla.h>

#include <cstdint>
#include <optional>
#include <string>

#include "win32/editpane.h"
#include "win32/widetext.h"

using namespace vorlet::win32;
using vorlet::editor::TextSearch;

namespace {

class EditPaneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_parent = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
        ASSERT_TRUE(m_parent);
        m_pane.emplace(m_parent, 10);
        MoveWindow(m_pane->handle(), 0, 0, 400, 300, FALSE);
    }
    void TearDown() override
    {
        m_pane.reset();
        DestroyWindow(m_parent);
    }

    EditPane& pane() { return *m_pane; }

    // Typed as the keyboard types: the key, then its character.
    void type(const std::string& ascii)
    {
        for (const char c : ascii) {
            if (c == '\n') {
                key(VK_RETURN, L'\r');
            } else if (c == '\t') {
                key(VK_TAB, L'\t');
            } else {
                SendMessageW(pane().handle(), WM_CHAR, static_cast<WPARAM>(c), 1);
            }
        }
    }
    void key(WPARAM virtualKey, wchar_t character)
    {
        SendMessageW(pane().handle(), WM_KEYDOWN, virtualKey, 1);
        SendMessageW(pane().handle(), WM_CHAR, character, 1);
        SendMessageW(pane().handle(), WM_KEYUP, virtualKey, 1);
    }

private:
    HWND m_parent = nullptr;
    std::optional<EditPane> m_pane;
};

TEST_F(EditPaneTest, UndoIsOneStepThatUndoAgainRedoes)
{
    EXPECT_FALSE(pane().canUndoStep());
    type("one");
    ASSERT_EQ(pane().text(), "one");
    ASSERT_TRUE(pane().canUndoStep());
    pane().undoStep();
    EXPECT_EQ(pane().text(), "");
    EXPECT_TRUE(pane().canUndoStep());
    pane().undoStep();
    EXPECT_EQ(pane().text(), "one");

    // A second edit: Undo takes back only it, over and over, never the first.
    pane().select(3, 3);
    SendMessageW(pane().handle(), WM_KEYDOWN, VK_BACK, 1);
    SendMessageW(pane().handle(), WM_KEYUP, VK_BACK, 1);
    ASSERT_EQ(pane().text(), "on");
    for (int i = 0; i < 3; ++i) {
        pane().undoStep();
        EXPECT_EQ(pane().text(), "one") << i;
        pane().undoStep();
        EXPECT_EQ(pane().text(), "on") << i;
    }
    // An edit after an undo is the step from then on.
    pane().undoStep();
    pane().select(0, 0);
    type("x");
    ASSERT_EQ(pane().text(), "xone");
    pane().undoStep();
    EXPECT_EQ(pane().text(), "one");

    // Text the program sets or inserts is no step, and leaves none.
    pane().append("\r\nset");
    EXPECT_FALSE(pane().canUndoStep());
    type("y");
    ASSERT_TRUE(pane().canUndoStep());
    pane().replaceSelection("12:00 01.01.2026", false);
    EXPECT_FALSE(pane().canUndoStep());
    pane().undoStep();
    EXPECT_EQ(pane().text(), "y12:00 01.01.2026one\r\nset");
    // Clearing leaves none either.
    pane().clear();
    EXPECT_EQ(pane().text(), "");
    EXPECT_FALSE(pane().canUndoStep());
}

TEST_F(EditPaneTest, TextKeepsTheEditorsFormThroughKeysAndPastes)
{
    // Set and read back byte for byte: UTF-8, CR LF, a zero byte inside.
    const std::string text("Grüße\r\n\tcafé\0tail\r\n😀", 26);
    pane().append(text);
    EXPECT_EQ(pane().text(), text);
    EXPECT_EQ(pane().length(), text.size());
    EXPECT_EQ(pane().lineCount(), 3);

    // Enter breaks the line with CR LF, Tab types a tab (not spaces, not an indent).
    pane().clear();
    type("a\nb\tc");
    EXPECT_EQ(pane().text(), "a\r\nb\tc");
    pane().selectAll();
    type("\t");
    EXPECT_EQ(pane().text(), "\t");

    // A paste's line breaks, LF or CR, become CR LF; its characters stay.
    const std::wstring clipboard = L"x\ny\rz\r\n\u00E9";
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (clipboard.size() + 1) * sizeof(wchar_t));
    ASSERT_TRUE(memory);
    std::copy(clipboard.c_str(), clipboard.c_str() + clipboard.size() + 1, static_cast<wchar_t*>(GlobalLock(memory)));
    GlobalUnlock(memory);
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
    pane().selectAll();
    pane().paste();
    EXPECT_EQ(pane().text(), "x\r\ny\r\nz\r\né");
}

TEST_F(EditPaneTest, ReadOnlyRefusesTypingButTakesTheProgramsText)
{
    pane().setReadOnly(true);
    type("typed");
    EXPECT_EQ(pane().text(), "");
    pane().append("read from the file");
    EXPECT_EQ(pane().text(), "read from the file");
    EXPECT_TRUE(pane().readOnly());
    // Clearing keeps the pane read-only (a new document underneath).
    pane().clear();
    EXPECT_TRUE(pane().readOnly());
    pane().setReadOnly(false);
    type("ok");
    EXPECT_EQ(pane().text(), "ok");
}

TEST_F(EditPaneTest, FindsAsTheEditorsSearchAcrossLinesAndWraps)
{
    pane().append("Grüße\r\nSTRASSE grÜße");
    TextSearch<char> search{"grüße", false, true, false};
    pane().select(0, 0);
    auto found = pane().find(search);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->start, 0u);
    EXPECT_FALSE(found->wrapped);
    // From the selected first occurrence, the next one (case folded beyond ASCII).
    pane().select(0, 7);
    found = pane().find(search);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->start, 17u);
    EXPECT_EQ(found->length, 7u);
    EXPECT_FALSE(found->wrapped);
    // Backward from there: the first; backward from the first: the last, wrapped.
    search.backward = true;
    pane().select(17, 24);
    found = pane().find(search);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->start, 0u);
    EXPECT_FALSE(found->wrapped);
    pane().select(0, 7);
    found = pane().find(search);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->start, 17u);
    EXPECT_TRUE(found->wrapped);
    // With match case, "grüße" is neither; "Grüße" only the first, found again from the start.
    search = {"grüße", true, true, false};
    EXPECT_FALSE(pane().find(search));
    search.what = "Grüße";
    pane().select(0, 7);
    found = pane().find(search);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->start, 0u);
    EXPECT_TRUE(found->wrapped);
}

TEST_F(EditPaneTest, ASelectionIsReplacedOnlyWhenItIsAnOccurrence)
{
    pane().append("cat category Cat");
    struct Case {
        size_t start, end;
        bool matchCase, wholeWord;
        bool expected;
    };
    const Case cases[] = {
        {0, 3, false, false, true},  {0, 3, true, true, true},
        {13, 16, false, true, true}, {13, 16, true, false, false}, // "Cat" is not "cat" with match case
        {4, 7, false, false, true},                                // "cat" inside "category"
        {4, 7, false, true, false},                                // ... but not a whole word
        {0, 2, false, false, false},                               // shorter than an occurrence
        {1, 4, false, false, false},                               // same length, not an occurrence
        {3, 3, false, false, false},                               // no selection
    };
    for (const Case& c : cases) {
        pane().select(c.start, c.end);
        const TextSearch<char> search{"cat", c.matchCase, c.wholeWord, false};
        EXPECT_EQ(pane().selectionMatches(search), c.expected)
            << c.start << ".." << c.end << " case " << c.matchCase << " word " << c.wholeWord;
    }
}

TEST_F(EditPaneTest, ReplaceAllIsOneUndoStep)
{
    const std::string text = "a line, a lineage, A LINE\r\nline";
    pane().append(text);
    EXPECT_EQ(pane().replaceAll({"line", false, true, false}, "row"), 3u);
    EXPECT_EQ(pane().text(), "a row, a lineage, A row\r\nrow");
    ASSERT_TRUE(pane().canUndoStep());
    pane().undoStep();
    EXPECT_EQ(pane().text(), text);
    // A replacement is not searched again.
    EXPECT_EQ(pane().replaceAll({"a", true, false, false}, "aa"), 3u);
    EXPECT_EQ(pane().text(), "aa line, aa lineaage, A LINE\r\nline");
    pane().setReadOnly(true);
    EXPECT_EQ(pane().replaceAll({"line", false, false, false}, "x"), 0u);
}

TEST_F(EditPaneTest, LinesForGoTo)
{
    pane().append("one\r\ntwo\r\nthree\r\n\r\nlast");
    EXPECT_EQ(pane().lineCount(), 5);
    struct Case {
        int line;
        std::optional<size_t> start;
    };
    const Case cases[] = {{1, 0}, {2, 5}, {3, 10}, {4, 17}, {5, 19}, {6, std::nullopt}, {0, std::nullopt}};
    for (const Case& c : cases) {
        pane().select(2, 2);
        EXPECT_EQ(pane().goToLine(c.line), c.start.has_value()) << c.line;
        if (c.start) {
            EXPECT_EQ(pane().selection().start, *c.start) << c.line;
            EXPECT_EQ(pane().selectionLine(), c.line) << c.line;
        } else {
            EXPECT_EQ(pane().selection().start, 2u) << c.line;
        }
    }
    pane().clear();
    EXPECT_EQ(pane().lineCount(), 1);
}

TEST_F(EditPaneTest, AMissingFixedPitchFaceFallsBackToAFixedPitchOne)
{
    // As the pane asks for Fixedsys: a face the system lacks, of fixed pitch.
    LOGFONTW requested{};
    requested.lfHeight = -12;
    requested.lfWeight = FW_NORMAL;
    requested.lfCharSet = ANSI_CHARSET;
    requested.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    wcscpy_s(requested.lfFaceName, L"Vorlet No Such Face");
    const LOGFONTW given = pane().setFont(requested, 96);
    // The font as given: another, real face, which the font dialog can open on.
    EXPECT_STRNE(given.lfFaceName, requested.lfFaceName);
    EXPECT_NE(given.lfFaceName[0], L'\0');
    EXPECT_LT(given.lfHeight, 0);
    // Of fixed pitch (the metric's bit set means a variable pitch).
    HDC screen = GetDC(nullptr);
    HFONT font = CreateFontIndirectW(&given);
    HGDIOBJ old = SelectObject(screen, font);
    TEXTMETRICW metrics{};
    ASSERT_TRUE(GetTextMetricsW(screen, &metrics));
    EXPECT_EQ(metrics.tmPitchAndFamily & TMPF_FIXED_PITCH, 0) << "a proportional face";
    SelectObject(screen, old);
    DeleteObject(font);
    ReleaseDC(nullptr, screen);
    // The pane shows its text in that face, at its size in points.
    std::string face(static_cast<size_t>(SendMessageW(pane().handle(), SCI_STYLEGETFONT, STYLE_DEFAULT, 0)), '\0');
    SendMessageW(pane().handle(), SCI_STYLEGETFONT, STYLE_DEFAULT, reinterpret_cast<LPARAM>(face.data()));
    EXPECT_EQ(toWide(face), std::wstring(given.lfFaceName));
    EXPECT_EQ(SendMessageW(pane().handle(), SCI_STYLEGETSIZEFRACTIONAL, STYLE_DEFAULT, 0),
              MulDiv(-given.lfHeight, 7200, 96));
}

TEST_F(EditPaneTest, ScreenReadersFindTheClassTheNameAndTheCaret)
{
    // Screen readers know the class; the window text that the system keeps
    // for it (its accessible name) is the pane's own, whatever the
    // document says.
    wchar_t type[32] = {};
    GetClassNameW(pane().handle(), type, 32);
    EXPECT_STREQ(type, L"Scintilla");
    pane().append("the document's words\r\nsecond line");
    wchar_t title[32] = {};
    InternalGetWindowText(pane().handle(), title, 32);
    EXPECT_STREQ(title, L"Text");
    // The system caret follows the pane's caret while the pane has the
    // keyboard, by the caret's next blink at the latest (half a second).
    ShowWindow(GetParent(pane().handle()), SW_SHOW);
    SetFocus(pane().handle());
    ASSERT_EQ(GetFocus(), pane().handle());
    const size_t at = pane().length() - 4;
    pane().select(at, at);
    for (const DWORD until = GetTickCount() + 700; GetTickCount() < until;) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        Sleep(10);
    }
    POINT caret{};
    ASSERT_TRUE(GetCaretPos(&caret));
    EXPECT_EQ(caret.x, SendMessageW(pane().handle(), SCI_POINTXFROMPOSITION, 0, static_cast<LPARAM>(at)));
    EXPECT_EQ(caret.y, SendMessageW(pane().handle(), SCI_POINTYFROMPOSITION, 0, static_cast<LPARAM>(at)));
}

// The texts of the memory test never lie in this program as they are: they
// are kept masked, typed one character at a time, and searched for by
// unmasking each byte of memory as it is compared.
constexpr char MASK = 0x5A;

template <size_t N>
struct Masked {
    char bytes[N - 1];
    consteval Masked(const char (&text)[N]) : bytes{}
    {
        for (size_t i = 0; i + 1 < N; ++i)
            bytes[i] = static_cast<char>(text[i] ^ MASK);
    }
    std::string masked() const { return std::string(bytes, N - 1); }
};

// How many times the masked text appears, as its bytes (UTF-8, ASCII here)
// or as UTF-16, in the readable memory of this process.
int copiesInMemory(const std::string& masked)
{
    int copies = 0;
    const auto* address = static_cast<const uint8_t*>(nullptr);
    MEMORY_BASIC_INFORMATION region;
    while (VirtualQuery(address, &region, sizeof region) == sizeof region) {
        const auto* base = static_cast<const uint8_t*>(region.BaseAddress);
        const DWORD readable = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
            PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
        if (region.State == MEM_COMMIT && (region.Protect & readable) != 0 && (region.Protect & PAGE_GUARD) == 0) {
            for (size_t i = 0; i + masked.size() <= region.RegionSize; ++i) {
                size_t k = 0;
                while (k < masked.size() && static_cast<char>(base[i + k] ^ MASK) == masked[k])
                    ++k;
                copies += k == masked.size();
                k = 0;
                while (k < masked.size() && i + 2 * k + 1 < region.RegionSize &&
                       static_cast<char>(base[i + 2 * k] ^ MASK) == masked[k] && base[i + 2 * k + 1] == 0)
                    ++k;
                copies += k == masked.size();
            }
        }
        address = base + region.RegionSize;
        if (address < base)
            break;
    }
    return copies;
}

TEST_F(EditPaneTest, ClearingLeavesNothingOfTheTextInMemory)
{
    static constexpr Masked SECRET("Geheimer Absatz ueber 4711 Kuehe");
    static constexpr Masked CANARY("Kanarienvogel-0815-zwitschert");
    const std::string secret = SECRET.masked();
    const std::string canary = CANARY.masked();
    // The secret typed, a piece of it deleted (into the undo history and
    // the gap of the text) and the deletion undone and done again, the
    // text read back, its line laid out as for the screen.
    for (const char c : secret)
        SendMessageW(pane().handle(), WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(c ^ MASK)), 1);
    pane().select(8, 16);
    pane().deleteSelection();
    pane().undoStep();
    pane().undoStep();
    pane().undoStep();
    ASSERT_EQ(pane().length(), secret.size());
    std::string read = pane().text();
    read.clear();
    read.shrink_to_fit();
    SendMessageW(pane().handle(), SCI_POINTXFROMPOSITION, 0, static_cast<LPARAM>(secret.size()));
    // Another pane keeps a text: the search finds a pane's text.
    HWND other = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    std::optional<EditPane> kept(std::in_place, other, 11);
    for (const char c : canary)
        SendMessageW(kept->handle(), WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(c ^ MASK)), 1);
    EXPECT_GE(copiesInMemory(secret.substr(1)), 1);
    EXPECT_GE(copiesInMemory(canary), 1) << "the search does not find a pane's text";

    // Searched for without its first character: emptying a buffer often
    // zeroes only that one.
    pane().clear();
    EXPECT_EQ(copiesInMemory(secret.substr(1)), 0) << "the cleared text is still in memory";
    EXPECT_EQ(copiesInMemory(secret.substr(9, 12)), 0) << "a piece of the cleared text is still in memory";
    EXPECT_GE(copiesInMemory(canary), 1);
    kept.reset();
    DestroyWindow(other);
}

} // namespace
