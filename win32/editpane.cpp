// Vorlet — the Windows editor's editing pane on Scintilla.
// SPDX-License-Identifier: MIT
#include "win32/editpane.h"

#include <initguid.h>
#include <oleacc.h>

#include <Scintilla.h>

#include <algorithm>
#include <array>
#include <stdexcept>

#include "crypto/bitops.h"
#include "win32/widetext.h"

namespace vorlet::win32 {
namespace {

// Screen readers (NVDA, JAWS, Narrator) read a Scintilla control through
// their support for this class name, and follow the system caret, which
// the control keeps at its caret; so the class is registered as it is.
constexpr wchar_t PANE_CLASS[] = L"Scintilla";
// What screen readers call the pane. The control answers WM_GETTEXT with
// its document, which a generic accessibility proxy reads out as the name
// (Wine's does): the name is given as the annotation the system's proxy
// takes first, and as the window text the system keeps for the window (set
// at creation, apart from the document).
constexpr wchar_t ACCESSIBLE_NAME[] = L"Text";
constexpr int PRINT_VIEW_ID = 0x7FFE;

// The context menu's items, with the edit control's captions.
enum MenuItem : UINT { itemUndo = 1, itemCut, itemCopy, itemPaste, itemDelete, itemSelectAll };

void registerClassOnce()
{
    static const bool registered = Scintilla_RegisterClasses(GetModuleHandleW(nullptr)) != 0;
    if (!registered)
        throw std::runtime_error("Cannot register the editing pane");
}

// The accessible name of the pane, set through the system's annotation
// service, which the standard accessibility proxy of any window reads (COM
// is initialised on this thread: the control does that). Nothing when the
// system does not offer the service.
void setAccessibleName(HWND window, const wchar_t* name)
{
    IAccPropServices* services = nullptr;
    if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                                reinterpret_cast<void**>(&services))) ||
        !services)
        return;
    if (name)
        services->SetHwndPropStr(window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_NAME, name);
    else
        services->ClearHwndProps(window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, &PROPID_ACC_NAME, 1);
    services->Release();
}

} // namespace

EditPane::EditPane(HWND parent, int id)
{
    registerClassOnce();
    // The control keeps the creation's window text as its own, while its
    // text (WM_GETTEXT, WM_SETTEXT) is the document's.
    m_window = CreateWindowExW(WS_EX_CLIENTEDGE, PANE_CLASS, ACCESSIBLE_NAME, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0,
                               0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                               GetModuleHandleW(nullptr), nullptr);
    if (!m_window)
        throw std::runtime_error("Cannot create the editing pane");
    m_direct = reinterpret_cast<SciFnDirect>(SendMessageW(m_window, SCI_GETDIRECTFUNCTION, 0, 0));
    m_directPointer = SendMessageW(m_window, SCI_GETDIRECTPOINTER, 0, 0);
    setUpView();
    newDocument();
    setAccessibleName(m_window, ACCESSIBLE_NAME);
}

EditPane::~EditPane()
{
    // The parent may have been destroyed first, and the control with it
    // (which frees its buffers into the wiped heap).
    if (!IsWindow(m_window))
        return;
    endPrinting();
    clear();
    setAccessibleName(m_window, nullptr);
    DestroyWindow(m_window);
}

intptr_t EditPane::call(unsigned message, uintptr_t wParam, intptr_t lParam) const
{
    return m_direct(m_directPointer, message, wParam, lParam);
}

void EditPane::setUpView()
{
    // Plain text wrapped at words to the pane's width, no horizontal scroll
    // bar and no margins beside the text.
    call(SCI_SETWRAPMODE, SC_WRAP_WORD);
    call(SCI_SETHSCROLLBAR, 0);
    const auto margins = static_cast<int>(call(SCI_GETMARGINS));
    for (int margin = 0; margin < margins; ++margin)
        call(SCI_SETMARGINWIDTHN, static_cast<uintptr_t>(margin), 0);
    // The system's colours, as the edit control has them; the selection
    // stays shown while another window (the find dialog) has the keyboard.
    call(SCI_STYLESETFORE, STYLE_DEFAULT, static_cast<intptr_t>(GetSysColor(COLOR_WINDOWTEXT)));
    call(SCI_STYLESETBACK, STYLE_DEFAULT, static_cast<intptr_t>(GetSysColor(COLOR_WINDOW)));
    call(SCI_STYLECLEARALL);
    call(SCI_SETSELFORE, 1, static_cast<intptr_t>(GetSysColor(COLOR_HIGHLIGHTTEXT)));
    call(SCI_SETSELBACK, 1, static_cast<intptr_t>(GetSysColor(COLOR_HIGHLIGHT)));
    call(SCI_SETCARETFORE, static_cast<uintptr_t>(GetSysColor(COLOR_WINDOWTEXT)));
    // Pasted line breaks become CR LF, as every line break of the text is.
    call(SCI_SETPASTECONVERTENDINGS, 1);
    // Only changes of the text are reported (the edit control's EN_CHANGE).
    call(SCI_SETMODEVENTMASK, SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT);
    // The context menu is the parent's (showContextMenu), with one undo step.
    call(SCI_USEPOPUP, SC_POPUP_NEVER);

    // Keys as the edit control takes them. Tab and Shift+Tab type a tab:
    // a key without a command (0; clearing one assigns the do-nothing
    // command, which swallows it) has its character typed. Undo is the one
    // step (the window's Ctrl+Z and Alt+Backspace); no redo, no line
    // commands, no case changes, no overtype, no zoom. A Ctrl key without a
    // command is taken without typing its control character.
    call(SCI_ASSIGNCMDKEY, SCK_TAB, 0);
    call(SCI_ASSIGNCMDKEY, SCK_TAB + (SCMOD_SHIFT << 16), 0);
    const auto swallow = [this](int key, int modifiers) {
        call(SCI_ASSIGNCMDKEY, static_cast<uintptr_t>(key + (modifiers << 16)), SCI_NULL);
    };
    for (int key = 'A'; key <= 'Z'; ++key) {
        if (key != 'X' && key != 'C' && key != 'V' && key != 'A')
            swallow(key, SCMOD_CTRL);
        swallow(key, SCMOD_CTRL | SCMOD_SHIFT);
    }
    for (const int key : {'[', ']', '\\', '/', '2', '6', '-'}) {
        swallow(key, SCMOD_CTRL);
        swallow(key, SCMOD_CTRL | SCMOD_SHIFT);
    }
    swallow(SCK_BACK, SCMOD_ALT);
    swallow(SCK_BACK, SCMOD_CTRL | SCMOD_SHIFT);
    swallow(SCK_DELETE, SCMOD_CTRL | SCMOD_SHIFT);
    swallow(SCK_INSERT, SCMOD_NORM);
    swallow(SCK_ADD, SCMOD_CTRL);
    swallow(SCK_SUBTRACT, SCMOD_CTRL);
    swallow(SCK_DIVIDE, SCMOD_CTRL);
}

void EditPane::newDocument()
{
    // Without per-character styles: plain text needs none, and a style
    // byte for every byte of the text would double its memory.
    const bool wasReadOnly = m_direct && call(SCI_GETREADONLY) != 0;
    const intptr_t document = call(SCI_CREATEDOCUMENT, 0, SC_DOCUMENTOPTION_STYLES_NONE);
    call(SCI_SETDOCPOINTER, 0, document);
    // The view holds the document now.
    call(SCI_RELEASEDOCUMENT, 0, document);
    // The document's own settings: UTF-8, CR LF, tabs of eight columns.
    call(SCI_SETCODEPAGE, SC_CP_UTF8);
    call(SCI_SETEOLMODE, SC_EOL_CRLF);
    call(SCI_SETTABWIDTH, 8);
    call(SCI_SETUSETABS, 1);
    call(SCI_SETREADONLY, wasReadOnly ? 1 : 0);
}

// ---------------------------------------------------------------------------
// The text.

std::string EditPane::text() const
{
    std::string text(length(), '\0');
    // Copied around the control's gap, without moving it.
    Sci_TextRangeFull range{{0, static_cast<Sci_Position>(text.size())}, text.data()};
    call(SCI_GETTEXTRANGEFULL, 0, reinterpret_cast<intptr_t>(&range));
    return text;
}

size_t EditPane::length() const
{
    return static_cast<size_t>(call(SCI_GETLENGTH));
}

void EditPane::clear()
{
    // The text is overwritten where it lies (the character pointer gives
    // the whole text in one piece), the undo history is emptied, and the
    // document replaced: the buffers the control frees are overwritten by
    // the program's heap as they go. The cache of measured words, which
    // keeps pieces of the text, is emptied too.
    if (const size_t size = length()) {
        auto* characters = reinterpret_cast<char*>(call(SCI_GETCHARACTERPOINTER));
        if (characters)
            vorlet::secureFill(characters, 0, size);
    }
    call(SCI_EMPTYUNDOBUFFER);
    newDocument();
    const intptr_t cacheSize = call(SCI_GETPOSITIONCACHE);
    call(SCI_SETPOSITIONCACHE, 0);
    call(SCI_SETPOSITIONCACHE, static_cast<uintptr_t>(cacheSize));
}

void EditPane::append(std::string_view text)
{
    if (text.empty())
        return;
    const bool wasReadOnly = readOnly();
    if (wasReadOnly)
        call(SCI_SETREADONLY, 0);
    // Into an empty pane (a file's text), room for the text and for what
    // the user types next: without it the first keys soon fill the little
    // room left, and the control moves the whole text into a larger buffer
    // while a key waits (some 100 ms for 16 MiB).
    if (empty()) {
        const size_t room = text.size() + std::max<size_t>(64 * 1024, text.size() / 16);
        call(SCI_ALLOCATE, room);
    }
    // Not recorded for undo: the undo history would hold a second copy.
    call(SCI_SETUNDOCOLLECTION, 0);
    call(SCI_APPENDTEXT, text.size(), reinterpret_cast<intptr_t>(text.data()));
    call(SCI_SETUNDOCOLLECTION, 1);
    call(SCI_EMPTYUNDOBUFFER);
    if (wasReadOnly)
        call(SCI_SETREADONLY, 1);
}

void EditPane::replaceSelection(std::string_view text, bool undoable)
{
    if (readOnly())
        return;
    const Range selected = selection();
    call(SCI_SETTARGETRANGE, selected.start, static_cast<intptr_t>(selected.end));
    if (!undoable)
        call(SCI_SETUNDOCOLLECTION, 0);
    call(SCI_REPLACETARGET, text.size(), reinterpret_cast<intptr_t>(text.data()));
    if (!undoable) {
        call(SCI_SETUNDOCOLLECTION, 1);
        call(SCI_EMPTYUNDOBUFFER);
    }
    const size_t caret = selected.start + text.size();
    select(caret, caret);
}

// ---------------------------------------------------------------------------
// The one undo step.

void EditPane::undoStep()
{
    // Only ever one step is undone before it is re-done, so a step to redo
    // means the last step was an undo; an edit after it drops that step.
    if (readOnly())
        return;
    if (call(SCI_CANREDO))
        call(SCI_REDO);
    else
        call(SCI_UNDO);
}

bool EditPane::canUndoStep() const
{
    return call(SCI_CANREDO) != 0 || call(SCI_CANUNDO) != 0;
}

// ---------------------------------------------------------------------------
// Selection and clipboard.

EditPane::Range EditPane::selection() const
{
    return {static_cast<size_t>(call(SCI_GETSELECTIONSTART)), static_cast<size_t>(call(SCI_GETSELECTIONEND))};
}

void EditPane::select(size_t start, size_t end)
{
    call(SCI_SETSEL, start, static_cast<intptr_t>(end));
    call(SCI_SCROLLCARET);
}

void EditPane::selectAll()
{
    call(SCI_SELECTALL);
}

std::string EditPane::selectedText() const
{
    const Range selected = selection();
    std::string text(selected.end - selected.start, '\0');
    Sci_TextRangeFull range{{static_cast<Sci_Position>(selected.start), static_cast<Sci_Position>(selected.end)},
                            text.data()};
    call(SCI_GETTEXTRANGEFULL, 0, reinterpret_cast<intptr_t>(&range));
    return text;
}

void EditPane::cut()
{
    call(SCI_CUT);
}

void EditPane::copy()
{
    call(SCI_COPY);
}

void EditPane::paste()
{
    call(SCI_PASTE);
}

void EditPane::deleteSelection()
{
    call(SCI_CLEAR);
}

bool EditPane::readOnly() const
{
    return call(SCI_GETREADONLY) != 0;
}

void EditPane::setReadOnly(bool readOnly)
{
    call(SCI_SETREADONLY, readOnly ? 1 : 0);
}

// ---------------------------------------------------------------------------
// Font.

LOGFONTW EditPane::setFont(const LOGFONTW& font, int dpi)
{
    m_dpi = dpi > 0 ? dpi : 96;
    LOGFONTW given = font;
    // What the system gives for the request: its face and character height.
    HDC screen = GetDC(m_window);
    HFONT created = CreateFontIndirectW(&font);
    HGDIOBJ old = SelectObject(screen, created);
    std::array<wchar_t, LF_FACESIZE> face{};
    TEXTMETRICW metrics{};
    const bool measured = GetTextFaceW(screen, static_cast<int>(face.size()), face.data()) > 0 &&
        GetTextMetricsW(screen, &metrics);
    SelectObject(screen, old);
    DeleteObject(created);
    ReleaseDC(m_window, screen);
    if (measured) {
        wcsncpy_s(given.lfFaceName, face.data(), _TRUNCATE);
        given.lfHeight = -std::max<LONG>(1, metrics.tmHeight - metrics.tmInternalLeading);
        given.lfCharSet = metrics.tmCharSet;
        // The bit set means a variable pitch.
        const BYTE pitch = (metrics.tmPitchAndFamily & TMPF_FIXED_PITCH) ? VARIABLE_PITCH : FIXED_PITCH;
        given.lfPitchAndFamily = static_cast<BYTE>(pitch | (metrics.tmPitchAndFamily & 0xF0));
    }
    // The control sizes fonts in points (hundredths here) at the pane's DPI.
    const std::string faceUtf8 = toUtf8(given.lfFaceName);
    call(SCI_STYLESETFONT, STYLE_DEFAULT, reinterpret_cast<intptr_t>(faceUtf8.c_str()));
    call(SCI_STYLESETSIZEFRACTIONAL, STYLE_DEFAULT,
         MulDiv(std::abs(given.lfHeight), 72 * SC_FONT_SIZE_MULTIPLIER, m_dpi));
    call(SCI_STYLESETWEIGHT, STYLE_DEFAULT, given.lfWeight > 0 ? given.lfWeight : FW_NORMAL);
    call(SCI_STYLESETITALIC, STYLE_DEFAULT, given.lfItalic ? 1 : 0);
    call(SCI_STYLESETUNDERLINE, STYLE_DEFAULT, given.lfUnderline ? 1 : 0);
    call(SCI_STYLESETCHARACTERSET, STYLE_DEFAULT, given.lfCharSet);
    call(SCI_STYLECLEARALL);
    return given;
}

// ---------------------------------------------------------------------------
// Search and lines.

namespace {

int searchFlags(const vorlet::editor::TextSearch<char>& search)
{
    return (search.matchCase ? SCFIND_MATCHCASE : 0) | (search.wholeWord ? SCFIND_WHOLEWORD : 0);
}

} // namespace

std::optional<vorlet::editor::TextMatch> EditPane::find(const vorlet::editor::TextSearch<char>& search) const
{
    const auto size = static_cast<intptr_t>(length());
    if (search.what.empty())
        return std::nullopt;
    const Range selected = selection();
    const auto whatSize = static_cast<intptr_t>(search.what.size());
    call(SCI_SETSEARCHFLAGS, static_cast<uintptr_t>(searchFlags(search)));
    // The target range is searched from its start towards its end; an
    // occurrence lies within it.
    const auto searchIn = [&](intptr_t from, intptr_t to) -> std::optional<vorlet::editor::TextMatch> {
        call(SCI_SETTARGETRANGE, static_cast<uintptr_t>(from), to);
        const intptr_t at = call(SCI_SEARCHINTARGET, search.what.size(),
                                 reinterpret_cast<intptr_t>(search.what.data()));
        if (at < 0)
            return std::nullopt;
        return vorlet::editor::TextMatch{static_cast<size_t>(at), static_cast<size_t>(call(SCI_GETTARGETEND) - at),
                                         false};
    };
    std::optional<vorlet::editor::TextMatch> found;
    if (!search.backward) {
        // After the selection, else from the start.
        found = searchIn(static_cast<intptr_t>(selected.end), size);
        if (!found) {
            found = searchIn(0, size);
            if (found)
                found->wrapped = true;
        }
    } else {
        // The last occurrence that starts before the selection: searched
        // backward from a little past the selection's start (one that starts
        // at or after it is passed over), else the last of all.
        const auto start = static_cast<intptr_t>(selected.start);
        intptr_t high = std::min(size, start + 4 * whatSize);
        while (!found && high > 0) {
            found = searchIn(high, 0);
            if (found && static_cast<intptr_t>(found->start) >= start) {
                high = static_cast<intptr_t>(found->start + found->length) - 1;
                found.reset();
            } else if (!found) {
                break;
            }
        }
        if (!found) {
            found = searchIn(size, 0);
            if (found)
                found->wrapped = true;
        }
    }
    return found;
}

bool EditPane::selectionMatches(const vorlet::editor::TextSearch<char>& search) const
{
    const Range selected = selection();
    if (search.what.empty() || selected.start >= selected.end)
        return false;
    call(SCI_SETSEARCHFLAGS, static_cast<uintptr_t>(searchFlags(search)));
    call(SCI_SETTARGETRANGE, selected.start, static_cast<intptr_t>(selected.end));
    const intptr_t at = call(SCI_SEARCHINTARGET, search.what.size(), reinterpret_cast<intptr_t>(search.what.data()));
    return at == static_cast<intptr_t>(selected.start) && call(SCI_GETTARGETEND) == static_cast<intptr_t>(selected.end);
}

size_t EditPane::replaceAll(const vorlet::editor::TextSearch<char>& search, std::string_view replacement)
{
    if (readOnly() || search.what.empty())
        return 0;
    call(SCI_SETSEARCHFLAGS, static_cast<uintptr_t>(searchFlags(search)));
    size_t count = 0;
    intptr_t from = 0;
    // One undo step for all of them.
    call(SCI_BEGINUNDOACTION);
    for (;;) {
        call(SCI_SETTARGETRANGE, static_cast<uintptr_t>(from), call(SCI_GETLENGTH));
        if (call(SCI_SEARCHINTARGET, search.what.size(), reinterpret_cast<intptr_t>(search.what.data())) < 0)
            break;
        call(SCI_REPLACETARGET, replacement.size(), reinterpret_cast<intptr_t>(replacement.data()));
        from = call(SCI_GETTARGETEND);
        ++count;
    }
    call(SCI_ENDUNDOACTION);
    if (count > 0)
        select(0, 0);
    return count;
}

int EditPane::lineCount() const
{
    return static_cast<int>(call(SCI_GETLINECOUNT));
}

int EditPane::selectionLine() const
{
    return static_cast<int>(call(SCI_LINEFROMPOSITION, selection().start)) + 1;
}

bool EditPane::goToLine(int line)
{
    if (line < 1 || line > lineCount())
        return false;
    const auto at = static_cast<size_t>(call(SCI_POSITIONFROMLINE, static_cast<uintptr_t>(line - 1)));
    select(at, at);
    return true;
}

// ---------------------------------------------------------------------------
// Printing.

bool EditPane::beginPrinting(HDC printer, Range range)
{
    endPrinting();
    // A hidden view, so that the pane's own view keeps its font and layout:
    // of the same document, or of a copy of the selection alone.
    m_printView = CreateWindowExW(0, PANE_CLASS, L"", WS_CHILD, 0, 0, 0, 0, GetParent(m_window),
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(PRINT_VIEW_ID)),
                                  GetModuleHandleW(nullptr), nullptr);
    if (!m_printView)
        return false;
    m_printer = printer;
    const auto view = [this](unsigned message, uintptr_t wParam = 0, intptr_t lParam = 0) {
        return SendMessageW(m_printView, message, wParam, lParam);
    };
    view(SCI_SETMODEVENTMASK, 0);
    range.end = std::min(range.end, length());
    range.start = std::min(range.start, range.end);
    m_printsCopy = range.start != 0 || range.end != length();
    if (!m_printsCopy) {
        view(SCI_SETDOCPOINTER, 0, call(SCI_GETDOCPOINTER));
    } else {
        const intptr_t document = view(SCI_CREATEDOCUMENT, 0, SC_DOCUMENTOPTION_STYLES_NONE);
        view(SCI_SETDOCPOINTER, 0, document);
        view(SCI_RELEASEDOCUMENT, 0, document);
        view(SCI_SETUNDOCOLLECTION, 0);
        std::string part(range.end - range.start, '\0');
        Sci_TextRangeFull piece{{static_cast<Sci_Position>(range.start), static_cast<Sci_Position>(range.end)},
                                part.data()};
        call(SCI_GETTEXTRANGEFULL, 0, reinterpret_cast<intptr_t>(&piece));
        view(SCI_APPENDTEXT, part.size(), reinterpret_cast<intptr_t>(part.data()));
        vorlet::secureFill(part.data(), 0, part.size());
    }
    view(SCI_SETCODEPAGE, SC_CP_UTF8);
    view(SCI_SETTABWIDTH, 8);
    m_printAt = m_printsCopy ? 0 : range.start;
    m_printEnd = m_printsCopy ? range.end - range.start : range.end;

    // The pane's font as the printer has it: the face it gives for the
    // pane's face, pitch and family (a screen font has no printer face).
    std::string faceUtf8(static_cast<size_t>(call(SCI_STYLEGETFONT, STYLE_DEFAULT, 0)), '\0');
    call(SCI_STYLEGETFONT, STYLE_DEFAULT, reinterpret_cast<intptr_t>(faceUtf8.data()));
    const std::wstring face = toWide(faceUtf8.c_str());
    const intptr_t size = call(SCI_STYLEGETSIZEFRACTIONAL, STYLE_DEFAULT);
    LOGFONTW request{};
    request.lfHeight = -MulDiv(static_cast<int>(size), GetDeviceCaps(printer, LOGPIXELSY),
                               72 * SC_FONT_SIZE_MULTIPLIER);
    request.lfWeight = static_cast<LONG>(call(SCI_STYLEGETWEIGHT, STYLE_DEFAULT));
    request.lfItalic = call(SCI_STYLEGETITALIC, STYLE_DEFAULT) ? 1 : 0;
    request.lfCharSet = static_cast<BYTE>(call(SCI_STYLEGETCHARACTERSET, STYLE_DEFAULT));
    {
        // The screen font's pitch and family.
        HDC screen = GetDC(m_window);
        LOGFONTW onScreen = request;
        wcsncpy_s(onScreen.lfFaceName, face.c_str(), _TRUNCATE);
        onScreen.lfHeight = -MulDiv(static_cast<int>(size), m_dpi, 72 * SC_FONT_SIZE_MULTIPLIER);
        HFONT font = CreateFontIndirectW(&onScreen);
        HGDIOBJ old = SelectObject(screen, font);
        TEXTMETRICW metrics{};
        if (GetTextMetricsW(screen, &metrics)) {
            const BYTE pitch = (metrics.tmPitchAndFamily & TMPF_FIXED_PITCH) ? VARIABLE_PITCH : FIXED_PITCH;
            request.lfPitchAndFamily = static_cast<BYTE>(pitch | (metrics.tmPitchAndFamily & 0xF0));
        }
        SelectObject(screen, old);
        DeleteObject(font);
        ReleaseDC(m_window, screen);
    }
    wcsncpy_s(request.lfFaceName, face.c_str(), _TRUNCATE);
    HFONT printerFont = CreateFontIndirectW(&request);
    HGDIOBJ old = SelectObject(printer, printerFont);
    std::array<wchar_t, LF_FACESIZE> printerFace{};
    if (GetTextFaceW(printer, static_cast<int>(printerFace.size()), printerFace.data()) <= 0)
        wcsncpy_s(printerFace.data(), printerFace.size(), face.c_str(), _TRUNCATE);
    SelectObject(printer, old);
    DeleteObject(printerFont);

    const std::string printerFaceUtf8 = toUtf8(printerFace.data());
    view(SCI_STYLESETFONT, STYLE_DEFAULT, reinterpret_cast<intptr_t>(printerFaceUtf8.c_str()));
    view(SCI_STYLESETSIZEFRACTIONAL, STYLE_DEFAULT, size);
    view(SCI_STYLESETWEIGHT, STYLE_DEFAULT, request.lfWeight);
    view(SCI_STYLESETITALIC, STYLE_DEFAULT, request.lfItalic);
    view(SCI_STYLESETCHARACTERSET, STYLE_DEFAULT, request.lfCharSet);
    view(SCI_STYLESETFORE, STYLE_DEFAULT, RGB(0, 0, 0));
    view(SCI_STYLESETBACK, STYLE_DEFAULT, RGB(255, 255, 255));
    view(SCI_STYLECLEARALL);
    view(SCI_SETPRINTWRAPMODE, SC_WRAP_WORD);
    view(SCI_SETPRINTCOLOURMODE, SC_PRINT_BLACKONWHITE);
    view(SCI_SETPRINTMAGNIFICATION, 0);
    return true;
}

bool EditPane::printPage(RECT area, RECT paper)
{
    if (!m_printView)
        return false;
    Sci_RangeToFormatFull range{};
    range.hdc = m_printer;
    range.hdcTarget = m_printer;
    range.rc = {area.left, area.top, area.right, area.bottom};
    range.rcPage = {paper.left, paper.top, paper.right, paper.bottom};
    range.chrg = {static_cast<Sci_Position>(m_printAt), static_cast<Sci_Position>(m_printEnd)};
    const intptr_t next = SendMessageW(m_printView, SCI_FORMATRANGEFULL, TRUE, reinterpret_cast<LPARAM>(&range));
    // A page that took nothing would never end the job.
    m_printAt = next > static_cast<intptr_t>(m_printAt) ? static_cast<size_t>(next) : m_printEnd;
    return m_printAt < m_printEnd;
}

void EditPane::endPrinting()
{
    if (!m_printView)
        return;
    // The print layout's cache goes, and the view lets go of the document;
    // a copy of the selection is overwritten first.
    SendMessageW(m_printView, SCI_FORMATRANGEFULL, FALSE, 0);
    if (m_printsCopy) {
        const auto size = static_cast<size_t>(SendMessageW(m_printView, SCI_GETLENGTH, 0, 0));
        if (auto* characters = reinterpret_cast<char*>(SendMessageW(m_printView, SCI_GETCHARACTERPOINTER, 0, 0)))
            vorlet::secureFill(characters, 0, size);
    }
    SendMessageW(m_printView, SCI_SETDOCPOINTER, 0, 0);
    DestroyWindow(m_printView);
    m_printView = nullptr;
    m_printer = nullptr;
}

// ---------------------------------------------------------------------------
// The parent's share.

bool EditPane::onNotify(const NMHDR& header)
{
    // A key typed or a paste while the text is read-only (a file is being
    // read into it) is refused, audibly.
    if (header.code == SCN_MODIFYATTEMPTRO)
        MessageBeep(MB_ICONWARNING);
    return header.code == SCN_UPDATEUI;
}

std::pair<long long, long long> EditPane::caretPosition() const
{
    const intptr_t caret = call(SCI_GETCURRENTPOS);
    const intptr_t line = call(SCI_LINEFROMPOSITION, static_cast<uintptr_t>(caret));
    const intptr_t lineStart = call(SCI_POSITIONFROMLINE, static_cast<uintptr_t>(line));
    // Counted as the Qt pane counts its columns, in UTF-16 units.
    const intptr_t column = call(SCI_COUNTCODEUNITS, static_cast<uintptr_t>(lineStart), caret);
    return {line + 1, column + 1};
}

void EditPane::showContextMenu(POINT at)
{
    if (at.x == -1 && at.y == -1) {
        const intptr_t caret = call(SCI_GETCURRENTPOS);
        at.x = static_cast<LONG>(call(SCI_POINTXFROMPOSITION, 0, caret));
        at.y = static_cast<LONG>(call(SCI_POINTYFROMPOSITION, 0, caret));
        ClientToScreen(m_window, &at);
    }
    const bool writable = !readOnly();
    const Range selected = selection();
    const bool hasSelection = selected.start != selected.end;
    const auto state = [](bool enabled) { return MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED); };
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, state(writable && canUndoStep()), itemUndo, L"&Undo");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, state(writable && hasSelection), itemCut, L"Cu&t");
    AppendMenuW(menu, state(hasSelection), itemCopy, L"&Copy");
    AppendMenuW(menu, state(writable && IsClipboardFormatAvailable(CF_UNICODETEXT)), itemPaste, L"&Paste");
    AppendMenuW(menu, state(writable && hasSelection), itemDelete, L"&Delete");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, state(!(selected.start == 0 && selected.end == length())), itemSelectAll, L"Select &All");
    const auto chosen = static_cast<UINT>(
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, 0, m_window, nullptr));
    DestroyMenu(menu);
    switch (chosen) {
    case itemUndo:
        undoStep();
        break;
    case itemCut:
        cut();
        break;
    case itemCopy:
        copy();
        break;
    case itemPaste:
        paste();
        break;
    case itemDelete:
        deleteSelection();
        break;
    case itemSelectAll:
        selectAll();
        break;
    default:
        break;
    }
}

} // namespace vorlet::win32
