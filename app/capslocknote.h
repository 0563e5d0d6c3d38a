// Vorlet — the note a password prompt shows while Caps Lock is on, so that a
// password typed in the wrong case is noticed before it counts.
// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <initializer_list>

#include <QObject>

class QLabel;
class QWidget;

namespace vorlet::ui {

/**
 * Whether Caps Lock is on, as the window system tells it (the lock modifier
 * of the X11 keyboard); false where the platform does not tell.
 */
bool capsLockIsOn();

/** Test hook: where to read the state of Caps Lock from; an empty function restores capsLockIsOn. */
void setCapsLockProbe(std::function<bool()> probe);

/**
 * A label on a prompt that says Caps Lock is on while the prompt has the
 * keyboard and Caps Lock is on: looked at when the prompt gains the keyboard
 * and at every key pressed or released in one of its controls. The label is
 * hidden, and its text empty, otherwise. changed runs when the label comes
 * or goes, so the prompt can make room for it.
 */
class CapsLockNote final : public QObject {
public:
    CapsLockNote(QWidget& prompt, std::initializer_list<QWidget*> controls, std::function<void()> changed);

    QLabel* label() const { return m_label; }
    /** The note is shown. */
    bool shown() const { return m_shown; }
    /**
     * Puts the note, while it is shown, on a line of its own at left, gap
     * pixels below bottom; returns the height the prompt grows by for it, 0
     * while it is hidden.
     */
    int place(int left, int bottom, int gap);
    /** Looks at Caps Lock and the keyboard's place again. */
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& m_prompt;
    QLabel* m_label;
    std::function<void()> m_changed;
    bool m_shown = false;
};

} // namespace vorlet::ui
