// Vorlet — the open prompt: asks once for the password of a file about to be
// opened.
// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vorlet::ui {
class CapsLockNote;
}

/**
 * The open prompt (frmPwOpen). Created once and reused: the caller clears it,
 * shows it modally with exec(), reads password() and clears it again. OK and
 * Enter accept it; Escape, the title-bar close button and Alt+F4 cancel it
 * (exec() returns Rejected), which cancels the Open.
 */
class TfrmPwOpen final : public QDialog {
    Q_OBJECT

public:
    explicit TfrmPwOpen(QWidget* parent = nullptr);

    /** Empties edPw, together with its undo history. */
    void clear();
    /** The text of edPw. */
    QString password() const;

    /** OK: accepts the prompt. */
    void Button1Click();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void placeControls();

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* edPw = nullptr;
    QPushButton* Button1 = nullptr;
    vorlet::ui::CapsLockNote* m_capsLock = nullptr;
};
