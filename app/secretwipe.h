// Vorlet — wiping passwords that the Qt windows hold as text once they are no
// longer needed.
// SPDX-License-Identifier: MIT
#pragma once

#include <QLineEdit>
#include <QSignalBlocker>
#include <QString>
#include <QStringEncoder>

#include "crypto/bitops.h"
#include "stx/securememory.h"

namespace vorlet::ui {

/**
 * The UTF-8 bytes of a text, written straight into secret memory: no other
 * copy of them is made on the way.
 */
inline vorlet::stx::SecretString secretUtf8(QStringView text)
{
    QStringEncoder encoder(QStringConverter::Utf8);
    vorlet::stx::SecretString utf8 = vorlet::stx::secretString(static_cast<size_t>(encoder.requiredSpace(text.size())));
    utf8.resize(utf8.capacity());
    char* const end = encoder.appendToBuffer(utf8.data(), text);
    utf8.resize(static_cast<size_t>(end - utf8.data()));
    return utf8;
}

/**
 * Overwrites the characters and empties the string. A QString shares its data
 * implicitly; only this copy's characters can be reached, so the caller
 * wipes a text it took from a field before anything else copies it.
 */
inline void wipeSecret(QString& secret)
{
    if (!secret.isEmpty() && !secret.isDetached())
        secret = QString(); // shared: overwriting would only detach a fresh copy
    else if (!secret.isEmpty())
        vorlet::secureFill(secret.data(), 0, static_cast<size_t>(secret.size()) * sizeof(QChar));
    secret.clear();
}

/**
 * Empties a password field so that nothing of what was typed stays in the
 * field's memory: its text buffer is overwritten where it lies, and so is
 * its undo history. That history (one record per character typed or
 * deleted, the character in it) is emptied by setText() without being
 * overwritten, and keeps its storage; the field is then given one
 * character at a time, as many records as the history can have held, so
 * that new records take the place of every old one, and emptied again.
 * Signals are held back meanwhile.
 */
inline void wipeField(QLineEdit& field)
{
    const QSignalBlocker blocker(&field);
    // A copy of the field's text shares its buffer: writing through it
    // reaches the field's own characters.
    // (A text the program set from a literal lies in read-only memory and
    // has no capacity: it holds nothing typed.)
    QString text = field.text();
    const auto length = text.size();
    if (length > 0 && text.capacity() > 0)
        vorlet::secureFill(const_cast<QChar*>(text.constData()), 0, static_cast<size_t>(length) * sizeof(QChar));
    text = QString();
    field.setText(QString());
    // Every character typed or deleted took one record, and a field holds
    // at most maxLength() characters at a time; a history longer than this
    // took more keystrokes than anyone types into a password.
    const int records = 2 * static_cast<int>(length) + 256;
    const QString filler(1, QLatin1Char('*'));
    for (int i = 0; i < records; ++i)
        field.insert(filler);
    field.setText(QString());
}

} // namespace vorlet::ui
