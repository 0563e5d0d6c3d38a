// Vorlet — the line under a new password that says how long it would hold
// against offline guessing.
// SPDX-License-Identifier: MIT
#include "app/strengthnote.h"

#include <string>
#include <string_view>

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include "editor/passwordstrength.h"
#include "stx/securememory.h"
#include "stx/utf16.h"

namespace vorlet::ui {

StrengthNote::StrengthNote(QLineEdit& field, std::function<void()> changed)
    : QObject(&field),
      m_field(field),
      m_label(new QLabel(field.parentWidget())),
      m_pending(new QTimer(this)),
      m_changed(std::move(changed))
{
    m_label->setObjectName(QStringLiteral("lblStrength"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->hide();
    // One estimate for all the changes that came in one pass of the event
    // loop (a paste, keys typed faster than they are handled).
    m_pending->setSingleShot(true);
    m_pending->setInterval(0);
    connect(m_pending, &QTimer::timeout, this, &StrengthNote::refresh);
    connect(&field, &QLineEdit::textChanged, m_pending, qOverload<>(&QTimer::start));
    // A field emptied with its signals held back (a wipe) is looked at
    // again when it is next shown.
    field.installEventFilter(this);
    refresh();
}

int StrengthNote::place(int left, int bottom, int gap)
{
    if (!m_shown)
        return 0;
    const QSize size = m_label->sizeHint();
    m_label->setGeometry(left, bottom + gap, size.width(), size.height());
    return gap + size.height();
}

void StrengthNote::refresh()
{
    m_pending->stop();
    // The field's own characters (the copy shares them) become UTF-8 in
    // secret memory, which is wiped when the estimate is made.
    const QString text = m_field.text();
    QString line;
    if (!text.isEmpty()) {
        const std::u16string_view units(QStringView(text).utf16(), static_cast<size_t>(text.size()));
        vorlet::stx::SecretString utf8 = vorlet::stx::secretString(units.size() * 3 + 1);
        vorlet::stx::appendUtf8(units, utf8);
        line = QString::fromStdString(vorlet::editor::guessingTimeLine(utf8));
        vorlet::stx::wipeSecretString(utf8);
    }
    const bool show = !line.isEmpty();
    if (show == m_shown && line == m_label->text())
        return;
    m_shown = show;
    m_label->setText(line);
    m_label->setVisible(show);
    if (m_changed)
        m_changed();
}

bool StrengthNote::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show)
        refresh();
    return QObject::eventFilter(watched, event);
}

} // namespace vorlet::ui
