// Vorlet — where the editor's dialogs and boxes appear, how they take the
// keyboard, and the labelled password rows of the two password prompts.
// SPDX-License-Identifier: MIT
#include "app/windowplacement.h"

#include <algorithm>

#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QShowEvent>
#include <QWidget>

namespace vorlet::ui {

void activateOnShow(QWidget& window, const QShowEvent& event)
{
    if (!event.spontaneous())
        window.activateWindow();
}

void activateAndCentreOnShow(QWidget& window, const QShowEvent& event)
{
    if (event.spontaneous())
        return;
    window.activateWindow();
    const QScreen* where = window.parentWidget() ? window.parentWidget()->screen() : window.screen();
    if (!where)
        return;
    QRect frame = window.frameGeometry();
    frame.moveCenter(where->availableGeometry().center());
    window.move(frame.topLeft());
}

QRect fittedFrame(const QRect& frame, const QRect& available)
{
    const QSize size = frame.size().boundedTo(available.size());
    const int x = std::clamp(frame.x(), available.left(), available.right() + 1 - size.width());
    const int y = std::clamp(frame.y(), available.top(), available.bottom() + 1 - size.height());
    return {QPoint(x, y), size};
}

void fitToScreen(QWidget& window)
{
    const QScreen* screen = window.screen();
    if (!screen)
        return;
    // Before the window is first shown its frame is not known yet and is
    // taken as none; the window fits again once it is.
    const QRect frame = window.frameGeometry();
    const QSize border = frame.size() - window.size();
    const QRect fitted = fittedFrame(frame, screen->availableGeometry());
    if (fitted == frame)
        return;
    window.resize(fitted.size() - border);
    window.move(fitted.topLeft());
}

QLabel* makeLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLineEdit* makePasswordField(const QString& name, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setEchoMode(QLineEdit::Password);
    // Each hidden character shows as "*", not the style's dot.
    field->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    return field;
}

void placeFieldRow(QLineEdit& field, QLabel& label, const QRect& place, QPoint labelPlace, int top, int gap)
{
    const QSize labelSize = label.sizeHint();
    const int height = std::max({place.height(), field.sizeHint().height(), labelSize.height()});
    field.setGeometry(place.x(), top, place.width(), height);
    label.setGeometry(qMin(labelPlace.x(), place.x() - gap - labelSize.width()),
                      top + (height - labelSize.height()) / 2, labelSize.width(), labelSize.height());
}

} // namespace vorlet::ui
