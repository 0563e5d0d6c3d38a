// Vorlet — the open prompt: asks once for the password of a file about to be
// opened.
// SPDX-License-Identifier: MIT
#include "app/pwopen.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "app/capslocknote.h"
#include "app/secretwipe.h"
#include "app/windowplacement.h"

namespace {

const vorlet::editor::forms::Form& form()
{
    static const vorlet::editor::forms::Form openPrompt = vorlet::editor::forms::openPrompt();
    return openPrompt;
}

} // namespace

using vorlet::ui::makeLabel;
using vorlet::ui::makePasswordField;

TfrmPwOpen::TfrmPwOpen(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                  Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmPwOpen"));
    setWindowTitle(QString::fromStdString(form().caption));

    Label1 = makeLabel(form(), "Label1", this);
    Label2 = makeLabel(form(), "Label2", this);
    edPw = makePasswordField(form(), "edPw", this);
    Button1 = vorlet::ui::makeButton(form(), "Button1", this);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TfrmPwOpen::Button1Click);

    setTabOrder(edPw, Button1);
    m_capsLock = new vorlet::ui::CapsLockNote(*this, {edPw, Button1}, [this] { placeControls(); });
    placeControls();
}

void TfrmPwOpen::clear()
{
    // Overwritten, not only emptied: the text and the undo history, which
    // keeps every character typed.
    vorlet::ui::wipeField(*edPw);
}

QString TfrmPwOpen::password() const
{
    return edPw->text();
}

void TfrmPwOpen::Button1Click()
{
    accept();
}

void TfrmPwOpen::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Every showing starts in the first field, wherever the last one ended.
    edPw->setFocus(Qt::OtherFocusReason);
    // The prompt takes the keyboard when it appears and stands in the middle
    // of the screen, not over its parent.
    vorlet::ui::activateAndCentreOnShow(*this, *event);
}

void TfrmPwOpen::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Another font or style needs other room for the texts; until the last
    // control exists there is nothing to place.
    if ((event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) && Button1)
        placeControls();
}

void TfrmPwOpen::placeControls()
{
    const vorlet::editor::forms::Placement placement = vorlet::ui::placeForm(*this, form());
    // The window starts at its given size and may grow, but never so small
    // that it cuts into its own controls; it grows by the note's line while
    // the note is shown.
    const int withNote = placement.client.height +
        (m_capsLock ? m_capsLock->place(form().noteLeft, placement.at("Button1").bottom(), form().noteGap) : 0);
    setMinimumSize(placement.client.width, withNote);
    resize(placement.client.width, withNote);
}
