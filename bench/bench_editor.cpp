// Vorlet — speed of the editor on the offscreen platform, with its
// references measured in the same run:
//   open 16 MiB:  the editor's LoadDocument (password accepted to text in the
//                 pane) against the core's decryption plus one setPlainText
//                 of the same text on an identical pane;
//   save 16 MiB:  the editor's SaveDocument against the core's save of the
//                 same bytes plus taking the text out of the pane;
//   undo timer:   one check at two document sizes;
//   replace all:  10,000 matches in 16 MiB, the editor's Replace All (one
//                 step for Undo) against QString::replace of the same text
//                 plus one setPlainText of the result on an identical pane;
//   start-up:     from starting the program to its main window on screen,
//                 in a fresh process each time;
//   open peak:    the memory an open of a 64 MiB document takes at its
//                 peak, in a fresh process each time.
// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include "app/editorwindows.h"
#include "app/editpane.h"
#include "app/panesearch.h"
#include "app/vorletapplication.h"
#include "editor/documentcommands.h"
#include "editor/documenttext.h"
#include "stx/securetextfile.h"

#include "bench/editorbench.h"

extern char** environ;

using vorlet::ui::EditorWindows;
using Clock = std::chrono::steady_clock;

namespace {

constexpr const char* PASSWORD = "benchmark password";

double seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// The windows of the program, shown, with the benchmark's document state.
struct Editor {
    EditorWindows windows;
    TfrmMain& main = windows.frmMain;

    Editor()
    {
        main.show();
        QCoreApplication::processEvents();
    }

    void setFile(const QString& path)
    {
        auto& state = main.commands().state();
        state.FilePath = path.toStdString();
        state.Password = PASSWORD;
    }
};

struct Fixture {
    QTemporaryDir dir;
    std::string bytes = bench::documentBytes();
    QString text = QString::fromStdString(vorlet::editor::decodePlaintext(bytes).text);
    QString file = dir.filePath(QStringLiteral("document.stx"));

    Fixture()
    {
        vorlet::stx::CipherSet components;
        if (vorlet::stx::saveDocument(file.toStdString(), PASSWORD, bytes, components.ciphers, {}) !=
            vorlet::stx::SaveStatus::Saved)
            std::abort();
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_Open16MiB(benchmark::State& state)
{
    Fixture& f = fixture();
    Editor editor;
    Editor reference;
    editor.setFile(f.file);
    vorlet::stx::CipherSet components;
    const std::vector<vorlet::stx::SecretString> passwords{PASSWORD};

    double editorTotal = 0, decryptTotal = 0, setTextTotal = 0;
    bool editorFirst = false;
    for (auto _ : state) {
        double decrypt = 0, setText = 0, open = 0;
        const auto runReference = [&] {
            // The core's decryption alone, into memory.
            std::string body;
            body.reserve(f.bytes.size());
            auto t0 = Clock::now();
            vorlet::stx::loadDocument(f.file.toStdString(), passwords, components.ciphers, components.sha,
                                      [&](std::string_view chunk) { body.append(chunk); }, {});
            decrypt = seconds(Clock::now() - t0);

            // One setPlainText of the same text on an identical, empty pane.
            reference.main.mTxt->clearText();
            QCoreApplication::processEvents();
            t0 = Clock::now();
            reference.main.mTxt->setPlainText(f.text);
            setText = seconds(Clock::now() - t0);
        };
        const auto runEditor = [&] {
            // The editor: from the accepted password to the text in the pane.
            editor.main.mTxt->clearText();
            QCoreApplication::processEvents();
            const auto t0 = Clock::now();
            if (!editor.main.LoadDocument())
                state.SkipWithError("the editor did not open the file");
            open = seconds(Clock::now() - t0);
        };
        bench::runInTurns(editorFirst, runEditor, runReference);
        if (editor.main.mTxt->document()->characterCount() != reference.main.mTxt->document()->characterCount())
            state.SkipWithError("the editor's text differs from the reference");

        state.SetIterationTime(open);
        editorTotal += open;
        decryptTotal += decrypt;
        setTextTotal += setText;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["decrypt_s"] = decryptTotal / n;
    state.counters["setPlainText_s"] = setTextTotal / n;
    state.counters["editor_s"] = editorTotal / n;
    state.counters["ratio"] = editorTotal / (decryptTotal + setTextTotal);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(f.bytes.size()));
}

void BM_Save16MiB(benchmark::State& state)
{
    Fixture& f = fixture();
    Editor editor;
    editor.main.mTxt->setPlainText(f.text);
    const QString out = f.dir.filePath(QStringLiteral("saved.stx"));
    const QString reference = f.dir.filePath(QStringLiteral("reference.stx"));
    editor.setFile(out);
    vorlet::stx::CipherSet components;

    double editorTotal = 0, encryptTotal = 0, takeOutTotal = 0;
    bool editorFirst = false;
    for (auto _ : state) {
        double takeOut = 0, encrypt = 0, save = 0;
        const auto runReference = [&] {
            // Taking the text out of the pane.
            auto t0 = Clock::now();
            const QString taken = editor.main.mTxt->toPlainText();
            takeOut = seconds(Clock::now() - t0);
            benchmark::DoNotOptimize(taken.size());

            // The core's save of the same bytes, with no event processing.
            t0 = Clock::now();
            vorlet::stx::saveDocument(reference.toStdString(), PASSWORD, f.bytes, components.ciphers, {});
            encrypt = seconds(Clock::now() - t0);
        };
        const auto runEditor = [&] {
            const auto t0 = Clock::now();
            if (!editor.main.SaveDocument())
                state.SkipWithError("the editor did not save");
            save = seconds(Clock::now() - t0);
        };
        bench::runInTurns(editorFirst, runEditor, runReference);

        state.SetIterationTime(save);
        editorTotal += save;
        encryptTotal += encrypt;
        takeOutTotal += takeOut;
    }
    // Same text, same password: the same file, byte for byte.
    QFile a(out);
    QFile b(reference);
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.readAll() != b.readAll())
        state.SkipWithError("the editor's file differs from the reference");
    const double n = static_cast<double>(state.iterations());
    state.counters["encrypt_s"] = encryptTotal / n;
    state.counters["toPlainText_s"] = takeOutTotal / n;
    state.counters["editor_s"] = editorTotal / n;
    state.counters["ratio"] = editorTotal / (encryptTotal + takeOutTotal);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(f.bytes.size()));
}

// The timer's check every 100 ms, with one edit to undo, at 1 KiB and 16 MiB.
void BM_UndoTimer(benchmark::State& state)
{
    Fixture& f = fixture();
    Editor editor;
    editor.main.mTxt->setPlainText(f.text.left(state.range(0)));
    editor.main.mTxt->moveCursor(QTextCursor::End);
    editor.main.mTxt->insertPlainText(QStringLiteral("x"));
    if (!editor.main.mTxt->canUndoStep())
        state.SkipWithError("nothing to undo");
    for (auto _ : state)
        editor.main.tmrUndoTimer();
}

// One start of the program in a fresh process, up to its first painted main
// window; the child reports the moment on the monotonic clock, which both
// processes share.
void BM_StartUpToFirstWindow(benchmark::State& state)
{
    const std::string self = QCoreApplication::applicationFilePath().toStdString();
    for (auto _ : state) {
        int pipeFd[2];
        if (pipe(pipeFd) != 0)
            std::abort();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeFd[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeFd[0]);
        char arg0[] = "bench_editor";
        char arg1[] = "--startup-probe";
        char* argv[] = {arg0, arg1, nullptr};
        const auto t0 = Clock::now();
        pid_t child = 0;
        if (posix_spawn(&child, self.c_str(), &actions, nullptr, argv, environ) != 0)
            std::abort();
        posix_spawn_file_actions_destroy(&actions);
        close(pipeFd[1]);
        char buffer[64] = {};
        const ssize_t n = read(pipeFd[0], buffer, sizeof buffer - 1);
        close(pipeFd[0]);
        waitpid(child, nullptr, 0);
        if (n <= 0) {
            state.SkipWithError("the program reported no window");
            break;
        }
        const Clock::time_point shown{Clock::duration(std::strtoll(buffer, nullptr, 10))};
        state.SetIterationTime(seconds(shown - t0));
    }
}

// The child of BM_StartUpToFirstWindow: the program's own start-up, then
// the time of the first paint once the main window is exposed.
int startupProbe(int argc, char** argv)
{
    vorlet::ui::VorletApplication app(argc, argv);
    EditorWindows windows;
    windows.frmMain.show();
    QWindow* window = windows.frmMain.windowHandle();
    const auto report = [] {
        std::printf("%lld\n", static_cast<long long>(Clock::now().time_since_epoch().count()));
        std::fflush(stdout);
        std::_Exit(0);
    };
    // Painting follows the exposure within the same pass of the event loop.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (window->isExposed())
            QTimer::singleShot(0, report);
    });
    poll.start(0);
    return app.exec();
}

// A figure of /proc/self/status in KiB ("VmRSS", "VmHWM"); -1 when missing.
long statusKiB(const std::string& name)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with(name + ":"))
            return std::strtol(line.c_str() + name.size() + 1, nullptr, 10);
    return -1;
}

constexpr std::size_t PEAK_DOCUMENT = std::size_t(64) << 20;

// The child of BM_OpenPeakMemory64MiB: the program's windows shown and the
// file's password set, then the open through the editor's file routines
// and one pass of events, which lays out what the pane shows. Reports the
// highest resident size during the open less the resident size before it,
// in KiB; the peak is set back to the current size first (clear_refs).
int openPeakProbe(int argc, char** argv)
{
    vorlet::ui::VorletApplication app(argc, argv);
    Editor editor;
    editor.setFile(QString::fromLocal8Bit(argv[2]));
    QCoreApplication::processEvents();
    const long before = statusKiB("VmRSS");
    std::ofstream("/proc/self/clear_refs") << "5";
    if (!editor.main.LoadDocument())
        return 1;
    QCoreApplication::processEvents();
    const long peak = statusKiB("VmHWM");
    if (editor.main.mTxt->document()->characterCount() < static_cast<int>(PEAK_DOCUMENT / 2))
        return 1;
    std::printf("%ld\n", peak - before);
    std::fflush(stdout);
    std::_Exit(0);
}

// Runs self with args and returns what it printed; empty when it failed.
std::string runProbe(const std::vector<std::string>& args)
{
    const std::string self = QCoreApplication::applicationFilePath().toStdString();
    int pipeFd[2];
    if (pipe(pipeFd) != 0)
        std::abort();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFd[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFd[0]);
    std::vector<std::string> all{"bench_editor"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, self.c_str(), &actions, nullptr, argv.data(), environ) != 0)
        std::abort();
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFd[1]);
    std::string out;
    char buffer[256];
    for (ssize_t n; (n = read(pipeFd[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<size_t>(n));
    close(pipeFd[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? out : std::string();
}

// The memory one open of a 64 MiB document takes at its peak, in a fresh
// process each time (a process's heap keeps what an earlier open freed):
// in MiB and as a multiple of the document's size.
void BM_OpenPeakMemory64MiB(benchmark::State& state)
{
    QTemporaryDir dir;
    const std::string file = dir.filePath(QStringLiteral("large.stx")).toStdString();
    {
        const std::string bytes = bench::documentBytes(PEAK_DOCUMENT);
        vorlet::stx::CipherSet components;
        if (vorlet::stx::saveDocument(file, PASSWORD, bytes, components.ciphers, {}) != vorlet::stx::SaveStatus::Saved)
            std::abort();
    }
    double peakTotal = 0;
    for (auto _ : state) {
        const std::string out = runProbe({"--open-peak-probe", file});
        if (out.empty()) {
            state.SkipWithError("the probe did not open the file");
            break;
        }
        peakTotal += std::strtod(out.c_str(), nullptr) * 1024;
    }
    const double peak = peakTotal / static_cast<double>(state.iterations());
    state.counters["peak_MiB"] = peak / (1 << 20);
    state.counters["peak_per_size"] = peak / static_cast<double>(PEAK_DOCUMENT);
}

// The document with 10,000 occurrences of a word found nowhere else in it,
// spread evenly over the 16 MiB.
QString textWithMatches()
{
    QString text = fixture().text;
    constexpr int MATCHES = 10000;
    const qsizetype step = text.size() / MATCHES;
    for (int i = 0; i < MATCHES; ++i) {
        qsizetype at = static_cast<qsizetype>(i) * step;
        while (at < text.size() && text[at] != QLatin1Char(' '))
            ++at;
        text.replace(at, 1, QStringLiteral(" zebra "));
    }
    return text;
}

void BM_ReplaceAll10000In16MiB(benchmark::State& state)
{
    const QString text = textWithMatches();
    if (text.count(QStringLiteral("zebra")) != 10000)
        state.SkipWithError("the document does not hold 10,000 matches");
    Editor editor;
    Editor reference;
    const vorlet::ui::SearchRequest request{QStringLiteral("zebra"), true, true, false};
    const QString replacement = QStringLiteral("giraffe");

    double editorTotal = 0, referenceTotal = 0;
    bool editorFirst = false;
    for (auto _ : state) {
        double replaceAll = 0, plain = 0;
        const auto runEditor = [&] {
            editor.main.mTxt->clearText();
            editor.main.mTxt->setPlainText(text);
            QCoreApplication::processEvents();
            const auto t0 = Clock::now();
            const qsizetype count = vorlet::ui::replaceAllInPane(*editor.main.mTxt, request, replacement);
            QCoreApplication::processEvents();
            replaceAll = seconds(Clock::now() - t0);
            if (count != 10000)
                state.SkipWithError("Replace All did not replace 10,000 matches");
        };
        const auto runReference = [&] {
            reference.main.mTxt->clearText();
            QCoreApplication::processEvents();
            const auto t0 = Clock::now();
            QString replaced = text;
            replaced.replace(QStringLiteral("zebra"), replacement);
            reference.main.mTxt->setPlainText(replaced);
            QCoreApplication::processEvents();
            plain = seconds(Clock::now() - t0);
        };
        bench::runInTurns(editorFirst, runEditor, runReference);
        if (editor.main.mTxt->document()->characterCount() != reference.main.mTxt->document()->characterCount())
            state.SkipWithError("the editor's text differs from the reference");
        state.SetIterationTime(replaceAll);
        editorTotal += replaceAll;
        referenceTotal += plain;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["editor_s"] = editorTotal / n;
    state.counters["replace_setPlainText_s"] = referenceTotal / n;
    state.counters["ratio"] = editorTotal / referenceTotal;
}

BENCHMARK(BM_Open16MiB)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_Save16MiB)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_ReplaceAll10000In16MiB)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_UndoTimer)->Arg(1 << 10)->Arg(16 << 20)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_StartUpToFirstWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_OpenPeakMemory64MiB)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // Offscreen unless told otherwise: the measurements need no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 1 && std::string(argv[1]) == "--startup-probe")
        return startupProbe(argc, argv);
    if (argc > 2 && std::string(argv[1]) == "--open-peak-probe")
        return openPeakProbe(argc, argv);

    vorlet::ui::VorletApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
