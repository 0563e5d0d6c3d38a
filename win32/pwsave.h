// Vorlet — the save prompt of the Windows editor: asks twice for the password
// a file is about to be encrypted with, and closes only on two equal entries.
// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "stx/securememory.h"
#include "win32/dialogwindow.h"

/**
 * The save prompt (frmpwsave). Created once and reused: the caller clears it,
 * shows it modally, reads password() and clears it again. It has no
 * title-bar buttons. OK and Enter pass through FormCloseQuery, which lets
 * the prompt close only when edPw and edPw2 hold exactly the same text;
 * Escape and Alt+F4 cancel it, whatever the entries hold.
 */
class Tfrmpwsave final : public vorlet::win32::DialogWindow {
public:
    explicit Tfrmpwsave(HWND owner);

    /** Empties edPw and edPw2, together with their undo buffers. */
    void clear();
    /** The text of edPw, as UTF-8. */
    vorlet::stx::SecretString password() const;
    /** The last showing ended by Escape or Alt+F4, not by OK or Enter. */
    bool cancelled() const { return m_cancelled; }

    /** OK: asks the prompt to close. */
    void Button1Click();
    /** Decides a close request: refused with the error that the passwords differ unless both entries are equal. */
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
    void cancel();

    bool m_cancelled = false;
};
