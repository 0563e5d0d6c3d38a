// Vorlet — the Find and Replace dialog.
// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>

#include "app/panesearch.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vorlet::ui {

/**
 * The Find dialog (dlgFind), which in its replace form (Replace) also takes
 * the replacement. Not modal: the user goes on editing while it is open.
 * It only asks; the main window searches when it signals.
 */
class FindDialog final : public QDialog {
    Q_OBJECT

public:
    explicit FindDialog(QWidget* parent = nullptr);

    /** Shows the dialog as Find or as Replace, starting with text (when not empty) to look for. */
    void showFor(bool replace, const QString& text);

    /** What to look for, as set now; backward is false. */
    SearchRequest request() const;
    QString replacement() const;
    bool replaceForm() const { return m_replace; }

signals:
    /** Find Next (backward: Find Previous). */
    void findRequested(bool backward);
    void replaceRequested();
    void replaceAllRequested();

private:
    void setForm(bool replace);
    void refreshButtons();

    bool m_replace = false;
    QLabel* m_findLabel;
    QLineEdit* edFind;
    QLabel* m_replaceLabel;
    QLineEdit* edReplace;
    QCheckBox* cbMatchCase;
    QCheckBox* cbWholeWord;
    QPushButton* btnFindNext;
    QPushButton* btnFindPrevious;
    QPushButton* btnReplace;
    QPushButton* btnReplaceAll;
    QPushButton* btnCancel;
};

} // namespace vorlet::ui
