// Vorlet — the open prompt: asks once for the password of a file about to be
// opened.
// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

/**
 * The open prompt (frmPwOpen). Created once and reused: the caller clears it,
 * shows it modally with exec(), reads password() and clears it again. Any
 * close request (OK, Enter, the title-bar button) closes it; Escape does
 * nothing. The result of exec() carries no meaning.
 */
class TfrmPwOpen final : public QDialog {
    Q_OBJECT

public:
    explicit TfrmPwOpen(QWidget* parent = nullptr);

    /** Empties edPw, together with its undo history. */
    void clear();
    /** The text of edPw. */
    QString password() const;

    /** OK: asks the prompt to close. */
    void Button1Click();

public slots:
    /** There is no way to cancel: Escape and any other reject do nothing. */
    void reject() override;

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void placeControls();

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* edPw = nullptr;
    QPushButton* Button1 = nullptr;
};
