// Vorlet — the progress indicator of a save or an open.
// SPDX-License-Identifier: MIT
#include "win32/fileprogress.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>

#include "win32/dpi.h"

namespace vorlet::win32 {
namespace {

// Width of the bar at 96 DPI, at the right end of the status bar.
constexpr int BAR_WIDTH = 200;

} // namespace

using vorlet::editor::ProgressPacer;

FileProgress::FileProgress(HWND window, HWND statusBar)
    : m_window(window), m_statusBar(statusBar), m_pacer([] { return static_cast<int64_t>(GetTickCount64()); })
{
    m_bar = CreateWindowExW(0, PROGRESS_CLASSW, nullptr, WS_CHILD | PBS_SMOOTH, 0, 0, 0, 0, statusBar, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
    if (!m_bar)
        throw std::runtime_error("Cannot create the progress bar");
    SendMessageW(m_bar, PBM_SETRANGE32, 0, ProgressPacer::kSteps);
}

void FileProgress::start(int64_t total)
{
    m_pacer.start(total);
}

void FileProgress::advance(int64_t done)
{
    const ProgressPacer::Step step = m_pacer.advance(done);
    if (step.appear) {
        SendMessageW(m_bar, PBM_SETPOS, 0, 0);
        ShowWindow(m_bar, SW_SHOWNA);
        // The cursor turns busy at once, not at the next mouse move.
        POINT cursor{};
        GetCursorPos(&cursor);
        SetCursorPos(cursor.x, cursor.y);
    }
    if (step.position)
        SendMessageW(m_bar, PBM_SETPOS, static_cast<WPARAM>(*step.position), 0);
}

void FileProgress::repaintIfDue()
{
    // Paints what is waiting, without taking keyboard or mouse input.
    if (m_pacer.repaintDue())
        RedrawWindow(m_window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void FileProgress::finish()
{
    if (m_pacer.finish())
        ShowWindow(m_bar, SW_HIDE);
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
