// Vorlet — the progress indicator of a save or an open.
// SPDX-License-Identifier: MIT
#include "app/fileprogress.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProgressBar>
#include <QStatusBar>

namespace vorlet::ui {
namespace {

// Operations shorter than this show nothing.
constexpr qint64 SHOW_AFTER_MS = 500;
// The bar's own scale, so files beyond 2 GiB fit an int.
constexpr int STEPS = 1000;
constexpr qint64 REPAINT_EVERY_MS = 50;

} // namespace

FileProgress::FileProgress(QStatusBar* bar)
    : m_bar(new QProgressBar(bar)), m_clock([] {
          const auto now = std::chrono::steady_clock::now().time_since_epoch();
          return static_cast<qint64>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
      })
{
    m_bar->setObjectName(QStringLiteral("fileProgress"));
    m_bar->setRange(0, STEPS);
    m_bar->setTextVisible(false);
    m_bar->setMaximumWidth(200);
    bar->addPermanentWidget(m_bar);
    m_bar->hide();
}

void FileProgress::setClock(Clock clock)
{
    m_clock = std::move(clock);
}

void FileProgress::start(qint64 total)
{
    m_total = std::max<qint64>(total, 0);
    m_running = true;
    m_shown = false;
    m_started = m_clock();
    m_lastRepaint = 0;
}

void FileProgress::advance(qint64 done)
{
    if (!m_running)
        return;
    if (!m_shown) {
        if (m_clock() - m_started < SHOW_AFTER_MS)
            return;
        m_shown = true;
        m_bar->setValue(0);
        m_bar->show();
        if (m_shownChanged)
            m_shownChanged(true);
        QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    }
    const qint64 scaled = m_total > 0 ? std::clamp<qint64>(done * STEPS / m_total, 0, STEPS) : STEPS;
    m_bar->setValue(static_cast<int>(scaled));
}

void FileProgress::repaintIfDue()
{
    if (!m_shown)
        return;
    const qint64 now = m_clock() - m_started;
    if (now - m_lastRepaint < REPAINT_EVERY_MS)
        return;
    m_lastRepaint = now;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void FileProgress::finish()
{
    if (m_shown) {
        m_bar->hide();
        if (m_shownChanged)
            m_shownChanged(false);
        QGuiApplication::restoreOverrideCursor();
    }
    m_running = false;
    m_shown = false;
}

} // namespace vorlet::ui
