// Vorlet — the progress indicator of a save or an open in the status bar.
// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <utility>

#include <QtGlobal>

#include "editor/progresspacer.h"

class QProgressBar;
class QStatusBar;

namespace vorlet::ui {

/**
 * A progress bar in the status bar, shown, moved and repainted as the
 * editor's pacer decides: it appears only when a save or an open has taken
 * longer than half a second, so quick ones do not flicker, and leaves with
 * it. While it shows, the cursor is the busy one.
 */
class FileProgress final {
public:
    explicit FileProgress(QStatusBar* bar);

    using Clock = vorlet::editor::ProgressPacer::Clock;
    /** The clock the delays are measured on: the steady clock by default; tests set their own. */
    void setClock(Clock clock) { m_pacer.setClock(std::move(clock)); }

    /** A file operation over total bytes begins. */
    void start(qint64 total);
    /** done of the total bytes are through; cheap enough for every chunk. */
    void advance(qint64 done);
    /**
     * Lets the window repaint when the pacer says it is due, without taking
     * user input: for loops that do not process events.
     */
    void repaintIfDue();
    /** The operation has ended (also after a failure). */
    void finish();

    bool isShown() const { return m_pacer.isShown(); }
    /** Called with true when the bar appears and with false when it goes. */
    void setShownChanged(std::function<void(bool)> shownChanged) { m_shownChanged = std::move(shownChanged); }

private:
    QProgressBar* m_bar;
    vorlet::editor::ProgressPacer m_pacer;
    std::function<void(bool)> m_shownChanged;
};

} // namespace vorlet::ui
