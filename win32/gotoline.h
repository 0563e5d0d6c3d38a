// Vorlet — the Go To Line dialog of the Windows editor.
// SPDX-License-Identifier: MIT
#pragma once

#include <optional>

#include "win32/dialogwindow.h"

/**
 * Go To Line (dlgGoTo): asks for a line number between 1 and the number of
 * lines. OK and Enter take a number in that range; a number past the last
 * line is told so in a box over the dialog, and no number at all beeps,
 * and either stays, selected, for correcting. Cancel, Escape, the title-bar
 * button and Alt+F4 leave it without going anywhere.
 */
class TfrmGoTo final : public vorlet::win32::DialogWindow {
public:
    explicit TfrmGoTo(HWND owner);

    /** Shows the dialog modally starting at line current; the line chosen, or nothing when left. */
    std::optional<int> ask(int current, int lineCount);

    HWND lblLine = nullptr;
    HWND edLine = nullptr;
    HWND btnOK = nullptr;
    HWND btnCancel = nullptr;

protected:
    void createControls() override;
    void placeControls() override;
    void aboutToShow() override;
    HWND firstFocus() const override;
    void onCommand(int id, int code, HWND control) override;
    void onCloseRequest() override;

private:
    int m_lineCount = 1;
    std::optional<int> m_chosen;
};
