// Vorlet — Print and Page Setup in the Windows editor: the system's print
// and page setup dialogs, and the pane's text printed by the pane in its
// font at its size, word-wrapped to the printable width. The text goes only
// to the printer (or its file) that the user chose in the print dialog.
// SPDX-License-Identifier: MIT
#include "win32/pageprinter.h"

#include <commdlg.h>

#include <algorithm>
#include <climits>
#include <cwchar>
#include <string>
#include <string_view>

#include "win32/editpane.h"
#include "win32/widetext.h"

namespace vorlet::win32 {

namespace {

// Hundredths of a millimetre in device pixels at dpi.
int fromHundredthsOfMm(LONG length, int dpi)
{
    return MulDiv(length, dpi, 2540);
}

// The printer's port as the print dialog gives it: "FILE:" for a printer
// that prints to a file.
std::wstring printerPort(HGLOBAL devNames)
{
    if (!devNames)
        return {};
    const auto* names = static_cast<const DEVNAMES*>(GlobalLock(devNames));
    if (!names)
        return {};
    std::wstring port = reinterpret_cast<const wchar_t*>(names) + names->wOutputOffset;
    GlobalUnlock(devNames);
    return port;
}

// The file that Print to File writes, asked of the user; empty when the user
// cancels. StartDoc's own question for "FILE:" is not relied on: Wine, for
// one, asks nothing and writes a file named "FILE:" in the current folder.
std::wstring askPrintFile(HWND owner)
{
    const std::wstring filter = fileDialogFilter(L"Printer Files|*.prn|All Files|*.*");
    std::wstring path(32768, L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    dialog.lpstrTitle = L"Print to File";
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrDefExt = L"prn";
    dialog.lpstrFile = path.data();
    dialog.nMaxFile = static_cast<DWORD>(path.size());
    // An existing file (the document's own among them) is replaced only
    // when the user says so.
    dialog.Flags = OFN_EXPLORER | OFN_ENABLESIZING | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR |
        OFN_OVERWRITEPROMPT;
    if (!GetSaveFileNameW(&dialog))
        return {};
    path.resize(wcslen(path.c_str()));
    return path;
}

} // namespace

PagePrinter::PagePrinter(HWND owner, EditPane& pane) : m_owner(owner), m_pane(pane)
{
}

PagePrinter::~PagePrinter()
{
    if (m_devMode)
        GlobalFree(m_devMode);
    if (m_devNames)
        GlobalFree(m_devNames);
}

void PagePrinter::pageSetup()
{
    PAGESETUPDLGW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = m_owner;
    dialog.hDevMode = m_devMode;
    dialog.hDevNames = m_devNames;
    dialog.Flags = PSD_MARGINS | PSD_INHUNDREDTHSOFMILLIMETERS;
    dialog.rtMargin = m_margins;
    const BOOL chosen = PageSetupDlgW(&dialog);
    // The dialog may have replaced the paper and printer settings even when cancelled.
    m_devMode = dialog.hDevMode;
    m_devNames = dialog.hDevNames;
    if (chosen)
        m_margins = dialog.rtMargin;
}

void PagePrinter::print()
{
    const auto [start, end] = m_pane.selection();
    PRINTDLGW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = m_owner;
    dialog.hDevMode = m_devMode;
    dialog.hDevNames = m_devNames;
    // No page ranges; the selection alone may be printed when there is one.
    dialog.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_USEDEVMODECOPIESANDCOLLATE | (start == end ? PD_NOSELECTION : 0);
    dialog.nCopies = 1;
    const BOOL chosen = PrintDlgW(&dialog);
    m_devMode = dialog.hDevMode;
    m_devNames = dialog.hDevNames;
    if (!chosen || !dialog.hDC)
        return;
    // Print to File, or a printer whose port is a file: the file's name first.
    std::wstring output;
    if ((dialog.Flags & PD_PRINTTOFILE) != 0 || printerPort(m_devNames) == L"FILE:") {
        output = askPrintFile(m_owner);
        if (output.empty()) {
            DeleteDC(dialog.hDC);
            return;
        }
    }
    printPane(dialog.hDC, (dialog.Flags & PD_SELECTION) != 0, output);
    DeleteDC(dialog.hDC);
}

void PagePrinter::printPane(HDC printer, bool selectionOnly, const std::wstring& output)
{
    EditPane::Range range{0, m_pane.length()};
    if (selectionOnly)
        range = m_pane.selection();

    // The printable rectangle: the page less its margins, within what the
    // printer can reach, in the device's coordinates (which start at its
    // printable area's corner).
    const int dpiX = GetDeviceCaps(printer, LOGPIXELSX);
    const int dpiY = GetDeviceCaps(printer, LOGPIXELSY);
    const int offsetX = GetDeviceCaps(printer, PHYSICALOFFSETX);
    const int offsetY = GetDeviceCaps(printer, PHYSICALOFFSETY);
    const int pageWidth = GetDeviceCaps(printer, PHYSICALWIDTH);
    const int pageHeight = GetDeviceCaps(printer, PHYSICALHEIGHT);
    const int reachX = GetDeviceCaps(printer, HORZRES);
    const int reachY = GetDeviceCaps(printer, VERTRES);
    const int left = std::clamp(fromHundredthsOfMm(m_margins.left, dpiX) - offsetX, 0, reachX);
    const int top = std::clamp(fromHundredthsOfMm(m_margins.top, dpiY) - offsetY, 0, reachY);
    const int right = std::clamp(pageWidth - fromHundredthsOfMm(m_margins.right, dpiX) - offsetX, left + 1, reachX);
    const int bottom = std::clamp(pageHeight - fromHundredthsOfMm(m_margins.bottom, dpiY) - offsetY, top + 1, reachY);
    const RECT area{left, top, right, bottom};
    const RECT paper{-offsetX, -offsetY, pageWidth - offsetX, pageHeight - offsetY};

    // The document's name in the print queue: the window's title.
    wchar_t title[MAX_PATH] = {};
    GetWindowTextW(m_owner, title, MAX_PATH);
    DOCINFOW document{};
    document.cbSize = sizeof(document);
    document.lpszDocName = title;
    // The file chosen for Print to File, or the printer's own port.
    document.lpszOutput = output.empty() ? nullptr : output.c_str();
    if (!m_pane.beginPrinting(printer, range))
        return;
    bool printed = StartDocW(printer, &document) > 0;
    // An empty text is one empty page.
    bool more = true;
    while (printed && more) {
        printed = StartPage(printer) > 0;
        if (!printed)
            break;
        more = m_pane.printPage(area, paper);
        printed = EndPage(printer) > 0;
    }
    if (printed)
        EndDoc(printer);
    else
        AbortDoc(printer);
    m_pane.endPrinting();
}

} // namespace vorlet::win32
