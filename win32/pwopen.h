// Vorlet — the open prompt of the Windows editor: asks once for the password
// of a file about to be opened.
// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "win32/dialogwindow.h"

/**
 * The open prompt (frmPwOpen). Created once and reused: the caller clears it,
 * shows it modally, reads password() and clears it again. Any close request
 * (OK, Enter, the title-bar button) closes it; Escape does nothing.
 */
class TfrmPwOpen final : public vorlet::win32::DialogWindow {
public:
    explicit TfrmPwOpen(HWND owner);

    /** Empties edPw, together with its undo buffer. */
    void clear();
    /** The text of edPw, as UTF-8. */
    std::string password() const;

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
};
