// Vorlet — the progress indicator of a save or an open in the status bar.
// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <utility>

#include <QtGlobal>

class QProgressBar;
class QStatusBar;

namespace vorlet::ui {

/**
 * A progress bar in the status bar that appears only when a save or an open
 * has taken longer than half a second, so quick ones do not flicker, and
 * leaves with it.
 */
class FileProgress final {
public:
    explicit FileProgress(QStatusBar* bar);

    /** Milliseconds from any fixed point, never going back. */
    using Clock = std::function<qint64()>;
    /** The clock the delays are measured on: the steady clock by default; tests set their own. */
    void setClock(Clock clock);

    /** A file operation over total bytes begins. */
    void start(qint64 total);
    /** done of the total bytes are through; cheap enough for every chunk. */
    void advance(qint64 done);
    /**
     * Lets the window repaint, at most every 50 ms while the bar is shown,
     * without taking user input: for loops that do not process events.
     */
    void repaintIfDue();
    /** The operation has ended (also after a failure). */
    void finish();

    bool isShown() const { return m_shown; }
    /** Called with true when the bar appears and with false when it goes. */
    void setShownChanged(std::function<void(bool)> shownChanged) { m_shownChanged = std::move(shownChanged); }

private:
    QProgressBar* m_bar;
    Clock m_clock;
    std::function<void(bool)> m_shownChanged;
    qint64 m_started = 0;
    qint64 m_total = 0;
    qint64 m_lastRepaint = 0;
    bool m_running = false;
    bool m_shown = false;
};

} // namespace vorlet::ui
