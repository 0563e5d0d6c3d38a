// Vorlet — the save prompt: asks twice for the password a file is about to
// be encrypted with, and closes only on two equal entries.
// SPDX-License-Identifier: MIT
#include "app/pwsave.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "app/capslocknote.h"
#include "app/messageboxes.h"
#include "app/secretwipe.h"
#ifdef VORLET_PASSWORD_STRENGTH
#include "app/strengthnote.h"
#endif
#include "app/windowplacement.h"

namespace {

// The client area and the places of the controls when the platform's fonts
// let them keep their size; a control whose text needs more room grows, and
// what stands below or beside it moves on.
constexpr int kClientWidth = 387;
constexpr int kClientHeight = 173;
constexpr QPoint kScreenPosition{317, 268};
constexpr QRect kMessage{4, 4, 360, 39};
constexpr QPoint kPasswordLabel{81, 68};
constexpr QPoint kAgainLabel{81, 92};
constexpr QRect kPasswordField{137, 64, 169, 21};
constexpr QRect kAgainField{137, 88, 169, 21};
constexpr QRect kOkButton{156, 132, 75, 25};
constexpr int kGap = 4;

} // namespace

using vorlet::ui::makeLabel;
using vorlet::ui::makePasswordField;

Tfrmpwsave::Tfrmpwsave(QWidget* parent)
    // A title, the system menu and a close button, which cancels; no
    // minimise or maximise button.
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                  Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmpwsave"));
    setWindowTitle(QStringLiteral("Enter Password"));

    Label1 = makeLabel(QStringLiteral("Label1"),
                       QStringLiteral("Please enter the password you wish to encrypt this file with. If "
                                      "you forget this password, you will lose access to this file! We "
                                      "suggest that you make the password a minimum of six characters "
                                      "long, although this is not enforced."),
                       this);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label2 = makeLabel(QStringLiteral("Label2"), QStringLiteral("Password:"), this);
    Label3 = makeLabel(QStringLiteral("Label3"), QStringLiteral("Again:"), this);

    edPw = makePasswordField(QStringLiteral("edPw"), this);
    edPw->setText(QStringLiteral("edPw"));

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &Tfrmpwsave::Button1Click);

    edPw2 = makePasswordField(QStringLiteral("edPw2"), this);

    // The button comes between the two entries: Tab leads from the first
    // entry to OK and only then to the second.
    setTabOrder(edPw, Button1);
    setTabOrder(Button1, edPw2);

    m_capsLock = new vorlet::ui::CapsLockNote(*this, {edPw, Button1, edPw2}, [this] { placeControls(); });
#ifdef VORLET_PASSWORD_STRENGTH
    // How long the new password would hold, on a line under the fields.
    m_strength = new vorlet::ui::StrengthNote(*edPw, [this] { placeControls(); });
#endif
    placeControls();
    move(kScreenPosition);
}

void Tfrmpwsave::clear()
{
    // Overwritten, not only emptied: the text and the undo history, which
    // keeps every character typed.
    vorlet::ui::wipeField(*edPw);
    vorlet::ui::wipeField(*edPw2);
}

QString Tfrmpwsave::password() const
{
    return edPw->text();
}

void Tfrmpwsave::Button1Click()
{
    accept();
}

void Tfrmpwsave::FormCloseQuery(bool& canClose)
{
    // QString equality compares UTF-16 code units: exact and case-sensitive,
    // so it is equality of the bytes the password becomes.
    if (edPw->text() != edPw2->text()) {
        vorlet::ui::showError(this, QStringLiteral("Passwords do not match!"));
        canClose = false;
        return;
    }
    canClose = true;
}

void Tfrmpwsave::done(int result)
{
    // An accept needs matching entries; a cancel (Escape, the close button,
    // Alt+F4) ends the prompt whatever they hold, and the save stops.
    if (result == QDialog::Accepted) {
        bool canClose = true;
        FormCloseQuery(canClose);
        if (!canClose)
            return;
    }
    QDialog::done(result);
}

void Tfrmpwsave::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Every showing starts in the first field, wherever the last one ended.
    edPw->setFocus(Qt::OtherFocusReason);
    // The prompt takes the keyboard when it appears.
    vorlet::ui::activateOnShow(*this, *event);
}

void Tfrmpwsave::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Another font or style needs other room for the texts; until the last
    // control exists there is nothing to place.
    if ((event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) && edPw2)
        placeControls();
}

void Tfrmpwsave::placeControls()
{
    ensurePolished();

    const int messageHeight = qMax(kMessage.height(), Label1->heightForWidth(kMessage.width()));
    Label1->setGeometry(kMessage.x(), kMessage.y(), kMessage.width(), messageHeight);

    const int firstTop = qMax(kPasswordField.y(), Label1->geometry().bottom() + 1 + kGap);
    vorlet::ui::placeFieldRow(*edPw, *Label2, kPasswordField, kPasswordLabel, firstTop, kGap);
    const int secondTop = edPw->geometry().bottom() + kAgainField.y() - kPasswordField.bottom();
    vorlet::ui::placeFieldRow(*edPw2, *Label3, kAgainField, kAgainLabel, secondTop, kGap);

    int below = edPw2->geometry().bottom() - kAgainField.bottom();
#ifdef VORLET_PASSWORD_STRENGTH
    // The strength line, while shown, comes under the fields; what stands
    // below them moves down by its line.
    below += m_strength ? m_strength->place(kPasswordField.x(), edPw2->geometry().bottom() + 1, kGap) : 0;
#endif
    const QSize buttonSize = Button1->sizeHint().expandedTo(kOkButton.size());
    Button1->setGeometry(kOkButton.x() - (buttonSize.width() - kOkButton.width()) / 2, kOkButton.y() + below,
                         buttonSize.width(), buttonSize.height());

    int width = qMax(kClientWidth, Label1->geometry().right() + 1 + kGap);
#ifdef VORLET_PASSWORD_STRENGTH
    if (m_strength && m_strength->shown())
        width = qMax(width, m_strength->label()->geometry().right() + 1 + kGap);
#endif
    const int height = qMax(kClientHeight, Button1->geometry().bottom() + 1 + kClientHeight - kOkButton.bottom() - 1);
    // A fixed frame: the prompt cannot be resized, but grows by the note's
    // line while the note is shown.
    setFixedSize(width,
                 height +
                     (m_capsLock ? m_capsLock->place(kPasswordField.x(), Button1->geometry().bottom() + 1, kGap) : 0));
}
