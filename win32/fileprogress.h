// Vorlet — the progress indicator of a save or an open in the Windows
// editor's status bar.
// SPDX-License-Identifier: MIT
#pragma once

#include <windows.h>

#include <cstdint>

#include "editor/progresspacer.h"

namespace vorlet::win32 {

/**
 * A progress bar inside the status bar, shown, moved and repainted as the
 * editor's pacer decides: it appears only when a save or an open has taken
 * longer than half a second, so quick ones do not flicker, and leaves with
 * it. While it shows, the window's cursor is the busy one.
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
    /** Repaints the window when the pacer says it is due, without taking user input. */
    void repaintIfDue();
    /** The operation has ended (also after a failure). */
    void finish();

    bool isShown() const { return m_pacer.isShown(); }
    /** Places the bar in the status bar, for its size at the window's DPI. */
    void layout(int dpi);

private:
    HWND m_window;
    HWND m_statusBar;
    HWND m_bar = nullptr;
    vorlet::editor::ProgressPacer m_pacer;
};

} // namespace vorlet::win32
