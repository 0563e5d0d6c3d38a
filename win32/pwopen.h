// Vorlet — the open prompt of the Windows editor: asks once for the password
// of a file about to be opened.
// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "stx/securememory.h"
#include "win32/dialogwindow.h"

/**
 * The open prompt (frmPwOpen). Created once and reused: the caller clears it,
 * shows it modally, reads password() and clears it again. OK and Enter close
 * it with the password; Escape, the title-bar button and Alt+F4 cancel it.
 */
class TfrmPwOpen final : public vorlet::win32::DialogWindow {
public:
    explicit TfrmPwOpen(HWND owner);

    /** Empties edPw, together with its undo buffer. */
    void clear();
    /** The text of edPw, as UTF-8. */
    vorlet::stx::SecretString password() const;
    /** The last showing ended other than by OK or Enter. */
    bool cancelled() const { return m_cancelled; }

    /** OK: asks the prompt to close. */
    void Button1Click();

    HWND Label1 = nullptr;
    HWND Label2 = nullptr;
    HWND edPw = nullptr;
    HWND Button1 = nullptr;

protected:
    void createControls() override;
    void placeControls() override;
    void aboutToShow() override;
    HWND firstFocus() const override;
    void onCommand(int id, int code, HWND control) override;
    void onCloseRequest() override;

private:
    bool m_cancelled = false;
};
