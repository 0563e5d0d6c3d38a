// Vorlet — the progress indicator of a save or an open.
// SPDX-License-Identifier: MIT
#include "app/fileprogress.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProgressBar>
#include <QStatusBar>

namespace vorlet::ui {

using vorlet::editor::ProgressPacer;

// The bar is a child of the status bar, added as a permanent widget, and starts hidden; its range
// of 0 to kSteps is the one the pacer's positions are given in.
FileProgress::FileProgress(QStatusBar* bar) : m_bar(new QProgressBar(bar))
{
    m_bar->setObjectName(QStringLiteral("fileProgress"));
    m_bar->setRange(0, ProgressPacer::kSteps);
    m_bar->setTextVisible(false);
    m_bar->setMaximumWidth(200);
    bar->addPermanentWidget(m_bar);
    m_bar->hide();
}

void FileProgress::start(qint64 total)
{
    m_pacer.start(total);
}

void FileProgress::advance(qint64 done)
{
    const ProgressPacer::Step step = m_pacer.advance(done);
    // The bar is reset to 0 before it shows, so no position from an earlier operation flashes up.
    if (step.appear) {
        m_bar->setValue(0);
        m_bar->show();
        if (m_shownChanged)
            m_shownChanged(true);
        QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    }
    if (step.position)
        m_bar->setValue(*step.position);
}

void FileProgress::repaintIfDue()
{
    // User input stays unprocessed, so the window repaints without a click or key reaching it
    // mid-operation.
    if (m_pacer.repaintDue())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void FileProgress::finish()
{
    // Hiding the bar and restoring the cursor happen only when the pacer's finish returns true;
    // each restore must match the busy cursor set on the appear step.
    if (!m_pacer.finish())
        return;
    m_bar->hide();
    if (m_shownChanged)
        m_shownChanged(false);
    QGuiApplication::restoreOverrideCursor();
}

} // namespace vorlet::ui
