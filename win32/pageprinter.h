// Vorlet — Print and Page Setup in the Windows editor.
// SPDX-License-Identifier: MIT
#pragma once

#include "win32/systemheaders.h"

#include <string>

namespace vorlet::win32 {

class EditPane;

/**
 * Prints the pane's text, or its selection, through the system's print
 * dialog, on the paper, printer and margins kept from Page Setup.
 */
class PagePrinter final {
public:
    /** Dialogs owned by owner (whose title names the printed document), printing pane. */
    PagePrinter(HWND owner, EditPane& pane);
    ~PagePrinter();

    PagePrinter(const PagePrinter&) = delete;
    PagePrinter& operator=(const PagePrinter&) = delete;

    /** Page Setup: the paper, the printer and the margins for the next Print. */
    void pageSetup();
    /** Print: the print dialog, then the text (the selection when chosen) on the chosen printer. */
    void print();

private:
    void printPane(HDC printer, bool selectionOnly, const std::wstring& output);

    HWND m_owner;
    EditPane& m_pane;
    // Paper and printer (global memory of the print dialogs) and margins in
    // hundredths of millimetres.
    HGLOBAL m_devMode = nullptr;
    HGLOBAL m_devNames = nullptr;
    RECT m_margins{2000, 2000, 2000, 2000};
};

} // namespace vorlet::win32
