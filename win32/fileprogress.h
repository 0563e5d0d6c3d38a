// Vorlet — the progress indicator of a save or an open in the Windows
// editor's status bar.
// SPDX-License-Identifier: MIT
#pragma once

#include <windows.h>

#include <cstdint>

namespace vorlet::win32 {

/**
 * A progress bar inside the status bar that appears only when a save or an
 * open has taken longer than half a second, so quick ones do not flicker,
 * and leaves with it. While it shows, the window's cursor is the busy one.
 */
class FileProgress final {
public:
    /** A bar in statusBar; window is the main window, repainted by repaintIfDue. */
    FileProgress(HWND window, HWND statusBar);

    FileProgress(const FileProgress&) = delete;
    FileProgress& operator=(const FileProgress&) = delete;

    /** A file operation over total bytes begins. */
    void start(int64_t total);
    /** done of the total bytes are through; cheap enough for every chunk. */
    void advance(int64_t done);
    /** Repaints the window, at most every 50 ms while the bar is shown, without taking user input. */
    void repaintIfDue();
    /** The operation has ended (also after a failure). */
    void finish();

    bool isShown() const { return m_shown; }
    /** Places the bar in the status bar, for its size at the window's DPI. */
    void layout(int dpi);

    /** Which of the bar's 1000 steps done of total bytes fills. */
    static int steps(int64_t done, int64_t total);

private:
    HWND m_window;
    HWND m_statusBar;
    HWND m_bar = nullptr;
    ULONGLONG m_started = 0;
    ULONGLONG m_lastRepaint = 0;
    ULONGLONG m_lastMove = 0;
    int64_t m_total = 0;
    int m_position = -1;
    bool m_running = false;
    bool m_shown = false;
};

} // namespace vorlet::win32
