// Vorlet — the progress indicator of a save or an open.
// SPDX-License-Identifier: MIT
#include "win32/fileprogress.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>

#include "win32/dpi.h"

namespace vorlet::win32 {
namespace {

// Operations shorter than this show nothing.
constexpr ULONGLONG SHOW_AFTER_MS = 500;
constexpr ULONGLONG REPAINT_EVERY_MS = 50;
// The bar's own scale, so files beyond 2 GiB fit its range.
constexpr int STEPS = 1000;
// Width of the bar at 96 DPI, at the right end of the status bar.
constexpr int BAR_WIDTH = 200;

} // namespace

FileProgress::FileProgress(HWND window, HWND statusBar) : m_window(window), m_statusBar(statusBar)
{
    m_bar = CreateWindowExW(0, PROGRESS_CLASSW, nullptr, WS_CHILD | PBS_SMOOTH, 0, 0, 0, 0, statusBar, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
    if (!m_bar)
        throw std::runtime_error("Cannot create the progress bar");
    SendMessageW(m_bar, PBM_SETRANGE32, 0, STEPS);
}

int FileProgress::steps(int64_t done, int64_t total)
{
    if (total <= 0)
        return STEPS;
    return static_cast<int>(std::clamp<int64_t>(done, 0, total) * STEPS / total);
}

void FileProgress::start(int64_t total)
{
    m_total = std::max<int64_t>(total, 0);
    m_running = true;
    m_shown = false;
    m_position = -1;
    m_started = GetTickCount64();
    m_lastRepaint = 0;
    m_lastMove = 0;
}

void FileProgress::advance(int64_t done)
{
    if (!m_running)
        return;
    if (!m_shown) {
        if (GetTickCount64() - m_started < SHOW_AFTER_MS)
            return;
        m_shown = true;
        SendMessageW(m_bar, PBM_SETPOS, 0, 0);
        ShowWindow(m_bar, SW_SHOWNA);
        // The cursor turns busy at once, not at the next mouse move.
        POINT cursor{};
        GetCursorPos(&cursor);
        SetCursorPos(cursor.x, cursor.y);
    }
    // The bar moves at most every 50 ms: each move makes it paint at the
    // next processing of events, and an open or a save processes events
    // after every 8 KiB chunk, some 2,000 times for 16 MiB.
    const ULONGLONG now = GetTickCount64();
    if (now - m_lastMove < REPAINT_EVERY_MS && done < m_total)
        return;
    m_lastMove = now;
    const int position = steps(done, m_total);
    if (position != m_position) {
        m_position = position;
        SendMessageW(m_bar, PBM_SETPOS, static_cast<WPARAM>(position), 0);
    }
}

void FileProgress::repaintIfDue()
{
    if (!m_shown)
        return;
    const ULONGLONG now = GetTickCount64();
    if (now - m_lastRepaint < REPAINT_EVERY_MS)
        return;
    m_lastRepaint = now;
    // Paints what is waiting, without taking keyboard or mouse input.
    RedrawWindow(m_window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void FileProgress::finish()
{
    if (m_shown)
        ShowWindow(m_bar, SW_HIDE);
    m_running = false;
    m_shown = false;
}

void FileProgress::layout(int dpi)
{
    RECT area{};
    GetClientRect(m_statusBar, &area);
    const int width = std::min<int>(scalePixels(BAR_WIDTH, dpi), area.right / 2);
    const int margin = scalePixels(2, dpi);
    // Left of the size grip, which takes about the bar's height.
    const int grip = area.bottom;
    MoveWindow(m_bar, area.right - grip - width, margin, width, std::max<int>(0, area.bottom - 2 * margin), TRUE);
}

} // namespace vorlet::win32
