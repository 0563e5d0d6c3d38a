// Vorlet — the save prompt of the Windows editor: asks twice for the password
// a file is about to be encrypted with, and closes only on two equal entries.
// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "win32/dialogwindow.h"

/**
 * The save prompt (frmpwsave). Created once and reused: the caller clears it,
 * shows it modally, reads password() and clears it again. It has no
 * title-bar buttons and no cancel: every close request passes through
 * FormCloseQuery, which grants it only when edPw and edPw2 hold exactly the
 * same text. Escape does nothing.
 */
class Tfrmpwsave final : public vorlet::win32::DialogWindow {
public:
    explicit Tfrmpwsave(HWND owner);

    /** Empties edPw and edPw2, together with their undo buffers. */
    void clear();
    /** The text of edPw, as UTF-8. */
    std::string password() const;

    /** OK: asks the prompt to close. */
    void Button1Click();
    /** Decides a close request: refused with "Passwords do not match!" unless both entries are equal. */
    void FormCloseQuery(bool& canClose);

    HWND Label1 = nullptr;
    HWND Label2 = nullptr;
    HWND Label3 = nullptr;
    HWND edPw = nullptr;
    HWND Button1 = nullptr;
    HWND edPw2 = nullptr;

protected:
    void createControls() override;
    void placeControls() override;
    void aboutToShow() override;
    HWND firstFocus() const override;
    void onCommand(int id, int code, HWND control) override;
    void onCloseRequest() override;

private:
    void closeRequest();
};
