// Vorlet — the line under a new password that says how long it would hold
// against offline guessing.
// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

#include <QObject>

class QLabel;
class QLineEdit;
class QTimer;

namespace vorlet::ui {

/**
 * A label on a prompt with the estimate for the password in a field
 * ("Offline guessing: about 3 hours"), looked at again after each change of
 * the field's text (coalesced, so that typing never waits for it) and when
 * the field is shown. Hidden while the field is empty. changed runs when the
 * label comes, goes or changes its text, so the prompt can make room for it.
 */
class StrengthNote final : public QObject {
public:
    StrengthNote(QLineEdit& field, std::function<void()> changed);

    QLabel* label() const { return m_label; }
    /** The note is shown. */
    bool shown() const { return m_shown; }
    /**
     * Puts the note, while it is shown, on a line of its own at left, gap
     * pixels below bottom; returns the height it takes there, 0 while it is
     * hidden.
     */
    int place(int left, int bottom, int gap);
    /** Estimates the field's password again. */
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit& m_field;
    QLabel* m_label;
    QTimer* m_pending;
    std::function<void()> m_changed;
    bool m_shown = false;
};

} // namespace vorlet::ui
