// Vorlet — when the progress of a save or an open shows, moves and repaints,
// apart from how it is drawn.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace vorlet::editor {

/**
 * Paces a progress display so that quick file operations show nothing and
 * long ones cost little: the display appears only once an operation has
 * run for half a second, its bar moves at most every 50 ms (and at the
 * end), and the window repaints at most every 50 ms. The bar has 1000
 * steps, so files beyond 2 GiB fit any toolkit's range. The front-end only
 * draws what the pacer decides.
 */
class ProgressPacer final {
public:
    /** Milliseconds from any fixed point, never going back. */
    using Clock = std::function<int64_t()>;

    static constexpr int kSteps = 1000;
    static constexpr int64_t kShowAfterMs = 500;
    static constexpr int64_t kRepaintEveryMs = 50;

    /** Measures on clock; on the steady clock when it is empty. */
    explicit ProgressPacer(Clock clock = {});
    void setClock(Clock clock);

    /** What the display does after an advance. */
    struct Step {
        /** The display appears now, its bar at step 0. */
        bool appear = false;
        /** The bar moves to this step. */
        std::optional<int> position;
    };

    /** A file operation over total bytes begins. */
    void start(int64_t total);
    /** done of the total bytes are through; cheap enough for every chunk. */
    Step advance(int64_t done);
    /** Whether the window should repaint now: while shown, at most every 50 ms. */
    bool repaintDue();
    /** The operation has ended (also after a failure); true when the display was shown and goes now. */
    bool finish();

    bool isShown() const { return m_shown; }

    /** Which of the bar's steps done of total bytes fills; an empty file is done at once. */
    static int steps(int64_t done, int64_t total);

private:
    Clock m_clock;
    int64_t m_total = 0;
    int64_t m_started = 0;
    std::optional<int64_t> m_lastMove;
    std::optional<int64_t> m_lastRepaint;
    int m_position = -1;
    bool m_running = false;
    bool m_shown = false;
};

} // namespace vorlet::editor
