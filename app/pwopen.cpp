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

// The client area and the places of the controls when the platform's fonts
// let them keep their size; a control whose text needs more room grows, and
// what stands below or beside it moves on.
constexpr int kClientWidth = 387;
constexpr int kClientHeight = 173;
constexpr QRect kMessage{4, 4, 359, 26};
constexpr QPoint kPasswordLabel{81, 68};
constexpr QRect kPasswordField{137, 64, 169, 21};
constexpr QRect kOkButton{156, 132, 75, 25};
constexpr int kGap = 4;

} // namespace

using vorlet::ui::makeLabel;
using vorlet::ui::makePasswordField;

TfrmPwOpen::TfrmPwOpen(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                  Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmPwOpen"));
    setWindowTitle(QStringLiteral("Enter Password"));

    Label1 = makeLabel(QStringLiteral("Label1"),
                       QStringLiteral("This file is protected by a password! Please enter your password "
                                      "to open this file. If it is incorrect, you must open this file "
                                      "again. "),
                       this);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label2 = makeLabel(QStringLiteral("Label2"), QStringLiteral("Password:"), this);

    edPw = makePasswordField(QStringLiteral("edPw"), this);

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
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
    ensurePolished();

    const int messageHeight = qMax(kMessage.height(), Label1->heightForWidth(kMessage.width()));
    Label1->setGeometry(kMessage.x(), kMessage.y(), kMessage.width(), messageHeight);

    const int fieldTop = qMax(kPasswordField.y(), Label1->geometry().bottom() + 1 + kGap);
    vorlet::ui::placeFieldRow(*edPw, *Label2, kPasswordField, kPasswordLabel, fieldTop, kGap);

    const int below = edPw->geometry().bottom() - kPasswordField.bottom();
    const QSize buttonSize = Button1->sizeHint().expandedTo(kOkButton.size());
    Button1->setGeometry(kOkButton.x() - (buttonSize.width() - kOkButton.width()) / 2, kOkButton.y() + below,
                         buttonSize.width(), buttonSize.height());

    const int width = qMax(kClientWidth, Label1->geometry().right() + 1 + kGap);
    const int height = qMax(kClientHeight, Button1->geometry().bottom() + 1 + kClientHeight - kOkButton.bottom() - 1);
    // The window starts at its given size and may grow, but never so small
    // that it cuts into its own controls; it grows by the note's line while
    // the note is shown.
    const int withNote = height +
        (m_capsLock ? m_capsLock->place(kPasswordField.x(), Button1->geometry().bottom() + 1, kGap) : 0);
    setMinimumSize(width, withNote);
    resize(width, withNote);
}
