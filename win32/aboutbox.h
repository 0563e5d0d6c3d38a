// Vorlet — the About box of the Windows editor: product, version, the
// ciphers used, and the integrity check value of the program's own file.
// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "integrity/md5validator.h"
#include "win32/dialogwindow.h"

/**
 * The About box (frmAbout), created once and shown modally any number of
 * times. Integrity Check (btI) digests the executable afresh on every click;
 * when the file cannot be opened, the error is not caught here but reaches
 * the top-level error report, and the box stays open.
 */
class TfrmAbout final : public vorlet::win32::DialogWindow {
public:
    explicit TfrmAbout(HWND owner);
    ~TfrmAbout() override;

    /** Click of any check box: all four end up checked. */
    void cbi4Click();
    /** Focus entering any check box: the focus moves on to btOK. */
    void cbi4Enter();
    /** OK: closes the box. */
    void btOKClick();
    /** Integrity Check: shows the integrity check value in an information box. */
    void btIClick();

    /** MD5 digest of the executable; throws the file layer's error when the file cannot be opened. */
    std::array<uint8_t, 16> GetOwnDigest();
    /** The digest as four groups of eight hexadecimal digits (35 characters). */
    std::wstring GetIntegrityValue();

    /** The file that GetOwnDigest digests: the running program's, as the system names it. */
    static std::wstring executablePath();

    HWND logo = nullptr;
    HWND Label1 = nullptr;
    HWND Label2 = nullptr;
    HWND Label3 = nullptr;
    HWND Label4 = nullptr;
    HWND Bevel1 = nullptr;
    HWND Label5 = nullptr;
    HWND cbi1 = nullptr;
    HWND cbi2 = nullptr;
    HWND cbi3 = nullptr;
    HWND cbi4 = nullptr;
    HWND btI = nullptr;
    HWND btOK = nullptr;
    HWND Label6 = nullptr;
    TMD5Validator m5v{nullptr};

protected:
    void createControls() override;
    void placeControls() override;
    void aboutToShow() override;
    HWND firstFocus() const override;
    void onCommand(int id, int code, HWND control) override;
    void onCloseRequest() override;

private:
    HICON m_logo = nullptr;
};
