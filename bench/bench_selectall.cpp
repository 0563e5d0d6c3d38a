// Vorlet — Select All of a large document in the Qt editor on an X server,
// against the same key on a bare QPlainTextEdit of the pane's font, wrap and
// size, in the same run: Ctrl+A pressed in the pane, up to the end of the
// first paint that follows it. On X11 every change of a text control's
// selection also makes it the owner of the primary selection, which is
// where a bare QPlainTextEdit spends its time.
//
// Needs an X server (run it under xvfb-run); it uses the X11 platform.
// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTest>

#include "app/editorwindows.h"
#include "app/editpane.h"
#include "app/vorletapplication.h"
#include "editor/documenttext.h"

#include "bench/editorbench.h"

using Clock = std::chrono::steady_clock;

namespace {

double seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// Counts the paints of a widget.
class PaintCounter final : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// The text of mib MiB: the benchmarks' 16 MiB document, repeated.
QString documentText(int mib)
{
    static const QString sixteen = QString::fromStdString(vorlet::editor::decodePlaintext(bench::documentBytes()).text);
    QString text;
    text.reserve(sixteen.size() * (mib / 16));
    for (int i = 0; i < mib / 16; ++i)
        text += sixteen;
    return text;
}

// Ctrl+A in pane, then events until its viewport has painted; the seconds it took.
double selectAllAndPaint(QPlainTextEdit& pane, benchmark::State& state)
{
    PaintCounter counter(pane.viewport());
    const auto t0 = Clock::now();
    QTest::keyClick(&pane, Qt::Key_A, Qt::ControlModifier);
    QElapsedTimer waited;
    waited.start();
    while (counter.paints == 0 && waited.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const double took = seconds(Clock::now() - t0);
    if (counter.paints == 0)
        state.SkipWithError("the pane did not paint after Select All");
    if (pane.textCursor().selectionEnd() - pane.textCursor().selectionStart() != pane.document()->characterCount() - 1)
        state.SkipWithError("Ctrl+A did not select the whole text");
    if (!QGuiApplication::clipboard()->ownsSelection())
        state.SkipWithError("Ctrl+A did not offer the primary selection");
    return took;
}

// Puts the caret at the start, with no selection, and lets the pane settle.
// The primary selection is emptied too: the clipboard deletes the last
// owner's data when a new one takes it, and the bare control's copy of the
// whole document would then be freed within the other one's Select All.
void deselect(QPlainTextEdit& pane)
{
    pane.moveCursor(QTextCursor::Start);
    QGuiApplication::clipboard()->clear(QClipboard::Selection);
    QCoreApplication::processEvents();
}

void BM_SelectAll(benchmark::State& state)
{
    const int mib = static_cast<int>(state.range(0));
    const QString text = documentText(mib);

    vorlet::ui::EditorWindows windows;
    vorlet::ui::EditPane& pane = *windows.frmMain.mTxt;
    windows.frmMain.show();
    pane.setPlainText(text);
    pane.setFocus();

    // The bare control: the pane's font, wrap and size, its own window.
    QPlainTextEdit bare;
    bare.setFont(pane.font());
    bare.setLineWrapMode(pane.lineWrapMode());
    bare.setVerticalScrollBarPolicy(pane.verticalScrollBarPolicy());
    bare.setHorizontalScrollBarPolicy(pane.horizontalScrollBarPolicy());
    bare.resize(pane.size());
    bare.show();
    bare.setPlainText(text);
    if (!QTest::qWaitForWindowExposed(&windows.frmMain) || !QTest::qWaitForWindowExposed(&bare))
        state.SkipWithError("the windows were not shown");

    double editorTotal = 0, bareTotal = 0;
    bool editorFirst = false;
    for (auto _ : state) {
        double editorTime = 0, bareTime = 0;
        const auto runEditor = [&] {
            windows.frmMain.activateWindow();
            deselect(pane);
            editorTime = selectAllAndPaint(pane, state);
        };
        const auto runBare = [&] {
            bare.activateWindow();
            deselect(bare);
            bareTime = selectAllAndPaint(bare, state);
        };
        bench::runInTurns(editorFirst, runEditor, runBare);
        state.SetIterationTime(editorTime);
        editorTotal += editorTime;
        bareTotal += bareTime;
    }
    // What the editor offers is the whole text, read now.
    deselect(bare);
    windows.frmMain.activateWindow();
    selectAllAndPaint(pane, state);
    if (QGuiApplication::clipboard()->text(QClipboard::Selection).size() != pane.document()->characterCount() - 1)
        state.SkipWithError("the primary selection does not hold the whole text");

    const double n = static_cast<double>(state.iterations());
    state.counters["editor_s"] = editorTotal / n;
    state.counters["QPlainTextEdit_s"] = bareTotal / n;
    state.counters["ratio"] = editorTotal / bareTotal;
}

BENCHMARK(BM_SelectAll)
    ->Arg(16)
    ->Arg(64)
    ->ArgName("MiB")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // The primary selection exists on X11 only.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    vorlet::ui::VorletApplication app(argc, argv);
    if (!QGuiApplication::clipboard()->supportsSelection()) {
        std::fprintf(stderr, "bench_selectall: this platform has no primary selection; run it on an X server\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
