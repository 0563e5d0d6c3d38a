// Vorlet — where the editor's dialogs and boxes appear, how they take the
// keyboard, and their controls made and placed from the forms' descriptions.
// SPDX-License-Identifier: MIT
#include "app/windowplacement.h"

#include <algorithm>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QWidget>

namespace vorlet::ui {

namespace forms = vorlet::editor::forms;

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
    // Centring on the parent's screen, when there is a parent, keeps the prompt on the monitor the
    // editor's window stands on.
    const QScreen* where = window.parentWidget() ? window.parentWidget()->screen() : window.screen();
    if (!where)
        return;
    // frameGeometry includes the title bar and borders, so it is the whole frame, not only the
    // client area, that is centred.
    QRect frame = window.frameGeometry();
    frame.moveCenter(where->availableGeometry().center());
    window.move(frame.topLeft());
}

QRect fittedFrame(const QRect& frame, const QRect& available)
{
    // The size is bounded first so that the upper limit of each clamp never falls below the lower
    // one; e.g. available left 0 and right 1919, frame x 1800 and width 300: x becomes clamp(1800,
    // 0, 1620) = 1620, so the frame's last column is 1919.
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
    // The border is the frame's size less the client size (a frame of 820×640 around 800×600 gives
    // 20×40); resize() takes a client size, so the border comes off again below.
    const QSize border = frame.size() - window.size();
    const QRect fitted = fittedFrame(frame, screen->availableGeometry());
    // A window that already fits is neither resized nor moved.
    if (fitted == frame)
        return;
    window.resize(fitted.size() - border);
    window.move(fitted.topLeft());
}

QString formText(const forms::Form& form, std::string_view name)
{
    return QString::fromStdString(form.control(name).text);
}

QLabel* makeLabel(const forms::Form& form, std::string_view name, QWidget* parent)
{
    const forms::Control& control = form.control(name);
    auto* label = new QLabel(QString::fromStdString(control.text), parent);
    label->setObjectName(QString::fromStdString(control.name));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(control.kind == forms::Kind::WrappedLabel);
    // A label beside a field keeps its default vertical centring, in line with the field's text.
    if (control.kind != forms::Kind::FieldLabel)
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QPushButton* makeButton(const forms::Form& form, std::string_view name, QWidget* parent)
{
    const forms::Control& control = form.control(name);
    auto* button = new QPushButton(QString::fromStdString(control.text), parent);
    button->setObjectName(QString::fromStdString(control.name));
    return button;
}

QLineEdit* makePasswordField(const forms::Form& form, std::string_view name, QWidget* parent)
{
    const forms::Control& control = form.control(name);
    auto* field = new QLineEdit(QString::fromStdString(control.text), parent);
    field->setObjectName(QString::fromStdString(control.name));
    field->setEchoMode(QLineEdit::Password);
    // Each hidden character shows as "*", not the style's dot.
    field->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    return field;
}

forms::Placement placeForm(QWidget& window, const forms::Form& form)
{
    // Polishing first applies the style and the style sheet, so the size hints measured below are
    // the ones the window will show with.
    window.ensurePolished();
    const auto widget = [&window](const std::string& name) {
        // Only direct children are searched, so a deeper widget that bears the same name is
        // neither measured nor moved.
        return window.findChild<QWidget*>(QString::fromStdString(name), Qt::FindDirectChildrenOnly);
    };
    const forms::Placement placement = forms::placeForm(form, [&widget](const forms::Control& control, int width) {
        const QWidget* shown = widget(control.name);
        // A control the form names but the window lacks is measured as an empty Size, and the
        // placement goes on without it.
        if (!shown)
            return forms::Size{};
        // A wrapped label has no single natural width: it takes the width the form offers and the
        // height its text needs at that width.
        if (const auto* label = qobject_cast<const QLabel*>(shown); label && label->wordWrap())
            return forms::Size{width, label->heightForWidth(width)};
        const QSize hint = shown->sizeHint();
        return forms::Size{hint.width(), hint.height()};
    });
    for (const auto& [name, rect] : placement.controls)
        if (QWidget* control = widget(name))
            control->setGeometry(rect.x, rect.y, rect.width, rect.height);
    return placement;
}

} // namespace vorlet::ui
