// Vorlet — the save prompt: asks twice for the password a file is about to
// be encrypted with, and closes only on two equal entries.
// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vorlet::ui {
class CapsLockNote;
class StrengthNote;
} // namespace vorlet::ui

/**
 * The save prompt (frmpwsave). Created once and reused: the caller clears it,
 * shows it modally with exec(), reads password() and clears it again. OK and
 * Enter accept it only when edPw and edPw2 hold exactly the same text
 * (FormCloseQuery); Escape, the title-bar close button and Alt+F4 cancel it
 * whatever the entries hold (exec() returns Rejected), which cancels the save.
 */
class Tfrmpwsave final : public QDialog {
    Q_OBJECT

public:
    explicit Tfrmpwsave(QWidget* parent = nullptr);

    /** Empties edPw and edPw2, together with their undo histories. */
    void clear();
    /** The text of edPw. */
    QString password() const;

    /** OK: accepts the prompt when the entries match. */
    void Button1Click();
    /**
     * Decides an accept: refuses it with the error box
     * that says the passwords differ unless both entries are equal.
     */
    void FormCloseQuery(bool& canClose);

public slots:
    /** Accepts only when the entries match; a cancel always ends the prompt. */
    void done(int result) override;

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void placeControls();

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* edPw = nullptr;
    QPushButton* Button1 = nullptr;
    vorlet::ui::CapsLockNote* m_capsLock = nullptr;
    vorlet::ui::StrengthNote* m_strength = nullptr;
    QLineEdit* edPw2 = nullptr;
};
