// Vorlet — the save prompt: asks twice for the password a file is about to
// be encrypted with, and closes only on two equal entries.
// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

/**
 * The save prompt (frmpwsave). Created once and reused: the caller clears it,
 * shows it modally with exec(), reads password() and clears it again. It has
 * no title-bar buttons and no cancel: every close request passes through
 * FormCloseQuery, which grants it only when edPw and edPw2 hold exactly the
 * same text. Escape does nothing.
 */
class Tfrmpwsave final : public QDialog {
    Q_OBJECT

public:
    explicit Tfrmpwsave(QWidget* parent = nullptr);

    /** Empties edPw and edPw2, together with their undo histories. */
    void clear();
    /** The text of edPw. */
    QString password() const;

    /** OK: asks the prompt to close. */
    void Button1Click();
    /**
     * Decides a close request: refuses it with the error box
     * "Passwords do not match!" unless both entries are equal.
     */
    void FormCloseQuery(bool& canClose);

public slots:
    /** There is no way to cancel: Escape and any other reject do nothing. */
    void reject() override;
    /** Ends the dialog only when the entries match, like any other close request. */
    void done(int result) override;

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void placeControls();

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* edPw = nullptr;
    QPushButton* Button1 = nullptr;
    QLineEdit* edPw2 = nullptr;
};
