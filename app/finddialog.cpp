// Vorlet — the Find and Replace dialog.
// SPDX-License-Identifier: MIT
#include "app/finddialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vorlet::ui {

FindDialog::FindDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgFind"));
    // Not modal: the dialog stays open while the user goes on working in the editor, and it hands
    // each request on through its signals rather than returning a result.
    setModal(false);

    m_findLabel = new QLabel(QStringLiteral("Fi&nd what:"), this);
    edFind = new QLineEdit(this);
    edFind->setObjectName(QStringLiteral("edFind"));
    m_findLabel->setBuddy(edFind);
    m_replaceLabel = new QLabel(QStringLiteral("Re&place with:"), this);
    edReplace = new QLineEdit(this);
    edReplace->setObjectName(QStringLiteral("edReplace"));
    m_replaceLabel->setBuddy(edReplace);
    cbMatchCase = new QCheckBox(QStringLiteral("Match &case"), this);
    cbMatchCase->setObjectName(QStringLiteral("cbMatchCase"));
    cbWholeWord = new QCheckBox(QStringLiteral("Match &whole word only"), this);
    cbWholeWord->setObjectName(QStringLiteral("cbWholeWord"));

    // Every button has auto-default off, so pressing Enter in either line edit presses only
    // btnFindNext, the one default button, and never whichever button last had the focus.
    const auto button = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    btnFindNext = button("btnFindNext", QStringLiteral("&Find Next"));
    btnFindNext->setDefault(true);
    btnFindPrevious = button("btnFindPrevious", QStringLiteral("Find Pre&vious"));
    btnReplace = button("btnReplace", QStringLiteral("&Replace"));
    btnReplaceAll = button("btnReplaceAll", QStringLiteral("Replace &All"));
    btnCancel = button("btnCancel", QStringLiteral("Cancel"));

    auto* fields = new QGridLayout;
    fields->addWidget(m_findLabel, 0, 0);
    fields->addWidget(edFind, 0, 1);
    fields->addWidget(m_replaceLabel, 1, 0);
    fields->addWidget(edReplace, 1, 1);
    fields->addWidget(cbMatchCase, 2, 0, 1, 2);
    fields->addWidget(cbWholeWord, 3, 0, 1, 2);
    // The stretch row under the check boxes keeps the fields at the top when the button column
    // makes the dialog taller than they are.
    fields->setRowStretch(4, 1);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {btnFindNext, btnFindPrevious, btnReplace, btnReplaceAll, btnCancel})
        buttons->addWidget(b);
    buttons->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);

    // The argument gives the direction: false for Find Next, true for Find Previous.
    connect(btnFindNext, &QPushButton::clicked, this, [this] { emit findRequested(false); });
    connect(btnFindPrevious, &QPushButton::clicked, this, [this] { emit findRequested(true); });
    connect(btnReplace, &QPushButton::clicked, this, &FindDialog::replaceRequested);
    connect(btnReplaceAll, &QPushButton::clicked, this, &FindDialog::replaceAllRequested);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The buttons follow the search text as it is typed, not only when the dialog is shown.
    connect(edFind, &QLineEdit::textChanged, this, &FindDialog::refreshButtons);
    // The dialog starts in its Find form, with the replace controls hidden.
    setForm(false);
}

void FindDialog::showFor(bool replace, const QString& text)
{
    setForm(replace);
    // An empty text keeps the last search term; selecting it all afterwards means typing at once
    // replaces it.
    if (!text.isEmpty())
        edFind->setText(text);
    show();
    raise();
    activateWindow();
    edFind->setFocus();
    edFind->selectAll();
}

SearchRequest FindDialog::request() const
{
    return SearchRequest{edFind->text(), cbMatchCase->isChecked(), cbWholeWord->isChecked(), false};
}

QString FindDialog::replacement() const
{
    return edReplace->text();
}

void FindDialog::setForm(bool replace)
{
    m_replace = replace;
    setWindowTitle(replace ? QStringLiteral("Replace") : QStringLiteral("Find"));
    m_replaceLabel->setVisible(replace);
    edReplace->setVisible(replace);
    btnReplace->setVisible(replace);
    btnReplaceAll->setVisible(replace);
    refreshButtons();
    // Hiding or showing the replace row and buttons changes the room needed, so the dialog is
    // resized to fit its current form.
    adjustSize();
}

void FindDialog::refreshButtons()
{
    // With nothing to find, all four search buttons are disabled, the hidden replace buttons too,
    // so they are already right when the Replace form shows them; Cancel stays enabled.
    const bool any = !edFind->text().isEmpty();
    for (QPushButton* b : {btnFindNext, btnFindPrevious, btnReplace, btnReplaceAll})
        b->setEnabled(any);
}

} // namespace vorlet::ui
