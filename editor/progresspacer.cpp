// Vorlet — when the progress of a save or an open shows, moves and repaints.
// SPDX-License-Identifier: MIT
#include "editor/progresspacer.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace vorlet::editor {

ProgressPacer::ProgressPacer(Clock clock)
{
    setClock(std::move(clock));
}

void ProgressPacer::setClock(Clock clock)
{
    if (!clock) {
        clock = [] {
            const auto now = std::chrono::steady_clock::now().time_since_epoch();
            return static_cast<int64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
        };
    }
    m_clock = std::move(clock);
}

int ProgressPacer::steps(int64_t done, int64_t total)
{
    if (total <= 0)
        return kSteps;
    // done is at most total, so done * kSteps stays far from overflow for
    // any file size a disk holds.
    return static_cast<int>(std::clamp<int64_t>(done, 0, total) * kSteps / total);
}

void ProgressPacer::start(int64_t total)
{
    m_total = std::max<int64_t>(total, 0);
    m_started = m_clock();
    m_lastMove.reset();
    m_lastRepaint.reset();
    m_position = -1;
    m_running = true;
    m_shown = false;
}

ProgressPacer::Step ProgressPacer::advance(int64_t done)
{
    Step step;
    if (!m_running)
        return step;
    const int64_t now = m_clock();
    if (!m_shown) {
        if (now - m_started < kShowAfterMs)
            return step;
        m_shown = true;
        step.appear = true;
        m_position = 0;
    }
    // Each move makes the bar paint at the next processing of events, and an
    // open or a save processes events after every chunk: thousands of times
    // for a large file. The last move is never held back.
    if (m_lastMove && now - *m_lastMove < kRepaintEveryMs && done < m_total)
        return step;
    m_lastMove = now;
    const int position = steps(done, m_total);
    if (position != m_position) {
        m_position = position;
        step.position = position;
    }
    return step;
}

bool ProgressPacer::repaintDue()
{
    if (!m_shown)
        return false;
    const int64_t now = m_clock();
    if (m_lastRepaint && now - *m_lastRepaint < kRepaintEveryMs)
        return false;
    m_lastRepaint = now;
    return true;
}

bool ProgressPacer::finish()
{
    const bool wasShown = m_shown;
    m_running = false;
    m_shown = false;
    return wasShown;
}

} // namespace vorlet::editor
