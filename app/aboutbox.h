// Vorlet — the About box: product, version, the ciphers used, and the
// integrity check value of the program's own executable.
// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>

#include <QDialog>
#include <QString>

#include "integrity/md5validator.h"

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;

/**
 * The About box (frmAbout), created once and shown modally with exec() any
 * number of times. Integrity Check (btI) digests the executable afresh on every
 * click; when the file cannot be opened, the error is not caught here but
 * reaches the application's top-level error report.
 */
class TfrmAbout final : public QDialog {
    Q_OBJECT

public:
    explicit TfrmAbout(QWidget* parent = nullptr);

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
    QString GetIntegrityValue();

    /**
     * The file that GetOwnDigest digests: the running program unless a test
     * sets another path (an empty path restores the running program).
     */
    void setExecutablePath(const QString& path);
    QString executablePath() const;

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeControls();

    QLabel* logo = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QFrame* Bevel1 = nullptr;
    QLabel* Label5 = nullptr;
    QCheckBox* cbi1 = nullptr;
    QCheckBox* cbi2 = nullptr;
    QCheckBox* cbi3 = nullptr;
    QCheckBox* cbi4 = nullptr;
    QPushButton* btI = nullptr;
    QPushButton* btOK = nullptr;
    QLabel* Label6 = nullptr;
    TMD5Validator m5v{nullptr};
    QString m_executablePath;
};
