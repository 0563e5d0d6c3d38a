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

const vorlet::editor::forms::Form& form()
{
    static const vorlet::editor::forms::Form savePrompt = vorlet::editor::forms::savePrompt();
    return savePrompt;
}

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
    setWindowTitle(QString::fromStdString(form().caption));

    Label1 = makeLabel(form(), "Label1", this);
    Label2 = makeLabel(form(), "Label2", this);
    Label3 = makeLabel(form(), "Label3", this);
    edPw = makePasswordField(form(), "edPw", this);
    Button1 = vorlet::ui::makeButton(form(), "Button1", this);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &Tfrmpwsave::Button1Click);

    edPw2 = makePasswordField(form(), "edPw2", this);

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
    move(form().screenPosition->x, form().screenPosition->y);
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
        vorlet::ui::showError(this, QLatin1String(vorlet::editor::forms::kPasswordsDiffer));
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
    const vorlet::editor::forms::Placement placement = vorlet::ui::placeForm(*this, form());
    int width = placement.client.width;
    int height = placement.client.height;
#ifdef VORLET_PASSWORD_STRENGTH
    // The strength line, while shown, comes under the fields; what stands
    // below them moves down by its line.
    if (const int below = m_strength
            ? m_strength->place(form().noteLeft, placement.at("edPw2").bottom(), form().noteGap)
            : 0) {
        Button1->move(Button1->x(), Button1->y() + below);
        height += below;
        width = qMax(width, m_strength->label()->geometry().right() + 1 + form().rightMargin);
    }
#endif
    // A fixed frame: the prompt cannot be resized, but grows by the note's
    // line while the note is shown.
    setFixedSize(
        width,
        height +
            (m_capsLock ? m_capsLock->place(form().noteLeft, Button1->geometry().bottom() + 1, form().noteGap) : 0));
}
