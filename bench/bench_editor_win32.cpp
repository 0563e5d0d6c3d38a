// Vorlet — speed of the Windows editor under Wine, in the X server of the
// DISPLAY it runs in (for example xvfb-run):
//   start-up:  from starting vorlet.exe to its main window shown on the X
//              server, in a fresh process each time, beside the same for a
//              bare Win32 program that shows one window (Wine's own floor);
//   open/save: 16 MiB through the real main window against the core plus
//              WM_SETTEXT / WM_GETTEXT on a bare EDIT control, as timed
//              inside the Windows process by editor_probe.exe;
//   replace all: 10,000 matches in 16 MiB, the main window's Replace All
//              against a plain replacement plus WM_SETTEXT on a bare EDIT
//              control, timed by editor_probe.exe;
//   16 MiB beside notepad: the open of 16 MiB to the text on screen, the
//              memory it adds and a key at its end, timed inside the
//              Windows process by editor_probe.exe, beside Wine's own
//              notepad opening the same plaintext (its start to the window
//              titled with the file's name shown, less the same for an
//              empty file).
// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

using Clock = std::chrono::steady_clock;

namespace {

const std::string EDITOR = VORLET_WINDOWS_EDITOR;
const std::string PROBE = std::filesystem::path(VORLET_WINDOWS_EDITOR).parent_path() / "editor_probe.exe";
const std::string WINE_RUN = VORLET_WINE_RUN;
const std::string PREFIX = VORLET_WINE_PREFIX;

pid_t start(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    return pid;
}

bool titled(Display* display, Window window, const char* title)
{
    char* name = nullptr;
    bool match = false;
    if (XFetchName(display, window, &name) && name) {
        match = std::string(name) == title;
        XFree(name);
    }
    if (!match)
        return false;
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

bool findShown(Display* display, Window window, const char* title)
{
    if (titled(display, window, title))
        return true;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return false;
    bool found = false;
    for (unsigned i = 0; i < count && !found; ++i)
        found = findShown(display, children[i], title);
    if (children)
        XFree(children);
    return found;
}

// Starts the program and returns the seconds until a window of the title is
// shown, or a negative value after limit (a minute); the program is then ended.
double timeToWindow(Display* display, const std::string& program, const std::string& argument, const char* title,
                    std::chrono::seconds limit = std::chrono::minutes(1))
{
    std::vector<std::string> args{WINE_RUN, PREFIX, program};
    if (!argument.empty())
        args.push_back(argument);
    const auto t0 = Clock::now();
    const pid_t pid = start(args);
    double elapsed = -1;
    while (pid > 0 && Clock::now() - t0 < limit) {
        if (findShown(display, DefaultRootWindow(display), title)) {
            elapsed = std::chrono::duration<double>(Clock::now() - t0).count();
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    // Let the ended program's windows go before the next start.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return elapsed;
}

// Windows come and go while the tree is searched; a window that went is
// simply not the one sought.
int ignoreXErrors(Display*, XErrorEvent*)
{
    return 0;
}

void startUp(benchmark::State& state, const std::string& program, const std::string& argument, const char* title)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        state.SkipWithError("no X display (run under xvfb-run)");
        return;
    }
    XSetErrorHandler(ignoreXErrors);
    // The prefix and its server, once, outside the timing.
    timeToWindow(display, program, argument, title);
    for (auto _ : state) {
        const double s = timeToWindow(display, program, argument, title);
        if (s < 0) {
            state.SkipWithError("the window did not show within a minute");
            break;
        }
        state.SetIterationTime(s);
    }
    XCloseDisplay(display);
}

void BM_StartUpEditor(benchmark::State& state)
{
    startUp(state, EDITOR, "", "Document1 - Vorlet");
}

void BM_StartUpBareWindow(benchmark::State& state)
{
    startUp(state, PROBE, "window", "Vorlet probe window");
}

// Runs editor_probe.exe under Wine with arguments and returns the figures
// it prints ("name seconds" lines); nothing when it fails or prints fewer
// than expected.
std::optional<std::map<std::string, double>> runProbe(const std::string& arguments, size_t expected)
{
    const std::string command = "'" + WINE_RUN + "' '" + PREFIX + "' '" + PROBE + "' " + arguments + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return std::nullopt;
    std::map<std::string, double> figures;
    char line[256];
    while (std::fgets(line, sizeof line, pipe)) {
        std::istringstream fields(line);
        std::string name;
        double value = 0;
        if (fields >> name >> value)
            figures[name] = value;
    }
    if (pclose(pipe) != 0 || figures.size() != expected)
        return std::nullopt;
    return figures;
}

// Runs the probe's open and save timings (three of each, in alternating
// order with their references) and reports its means.
void BM_OpenSave16MiB(benchmark::State& state)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "vorlet-bench-win32";
    std::filesystem::create_directories(folder);
    std::optional<std::map<std::string, double>> figures;
    for (auto _ : state) {
        figures = runProbe("files 'Z:" + folder.string() + "' 3", 6);
        if (!figures) {
            state.SkipWithError("the probe failed");
            break;
        }
        state.SetIterationTime((*figures)["open_s"] + (*figures)["save_s"]);
    }
    std::filesystem::remove_all(folder);
    if (!figures)
        return;
    auto& f = *figures;
    for (const auto& [name, value] : f)
        state.counters[name] = value;
    state.counters["open_ratio"] = f["open_s"] / (f["decrypt_s"] + f["settext_s"]);
    state.counters["save_ratio"] = f["save_s"] / (f["encrypt_s"] + f["gettext_s"]);
}

// Runs the probe's Replace All timings (three, taking turns with the
// reference) and reports its means.
void BM_ReplaceAll10000In16MiB(benchmark::State& state)
{
    std::optional<std::map<std::string, double>> figures;
    for (auto _ : state) {
        figures = runProbe("replace 3", 2);
        if (!figures) {
            state.SkipWithError("the probe failed");
            break;
        }
        state.SetIterationTime((*figures)["replace_s"]);
    }
    if (!figures)
        return;
    auto& f = *figures;
    for (const auto& [name, value] : f)
        state.counters[name] = value;
    state.counters["ratio"] = f["replace_s"] / f["replace_reference_s"];
}

// Seconds from starting Wine's notepad on the file (a Linux path) to its
// window titled with the file's name shown on the X server.
double notepadOpen(Display* display, const std::filesystem::path& file)
{
    const std::string title = file.filename().string() + " - Notepad";
    std::string windowsPath = "Z:" + file.string();
    std::replace(windowsPath.begin(), windowsPath.end(), '/', '\\');
    return timeToWindow(display, "notepad", windowsPath, title.c_str(), std::chrono::minutes(5));
}

// Runs the probe's open of 16 MiB (three times), then notepad on the same
// plaintext and on an empty file (three times each), and reports both.
void BM_Open16MiBBesideNotepad(benchmark::State& state)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        state.SkipWithError("no X display (run under xvfb-run)");
        return;
    }
    XSetErrorHandler(ignoreXErrors);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "vorlet-bench-win32-big";
    std::filesystem::create_directories(folder);
    std::optional<std::map<std::string, double>> figures;
    double notepad = 0, notepadEmpty = 0;
    constexpr int RUNS = 3;
    for (auto _ : state) {
        figures = runProbe("big 'Z:" + folder.string() + "' 3", 4);
        if (!figures) {
            state.SkipWithError("the probe failed");
            break;
        }
        {
            std::ofstream empty(folder / "empty.txt");
        }
        // The prefix's programs warm, once, outside the timing.
        notepadOpen(display, folder / "empty.txt");
        for (int i = 0; i < RUNS; ++i) {
            const double full = notepadOpen(display, folder / "document.txt");
            const double empty = notepadOpen(display, folder / "empty.txt");
            if (full < 0 || empty < 0) {
                state.SkipWithError("notepad did not show the file");
                break;
            }
            notepad += full / RUNS;
            notepadEmpty += empty / RUNS;
        }
        state.SetIterationTime((*figures)["open_visible_s"]);
    }
    XCloseDisplay(display);
    std::filesystem::remove_all(folder);
    if (!figures)
        return;
    for (const auto& [name, value] : *figures)
        state.counters[name] = value;
    state.counters["notepad_open_s"] = notepad - notepadEmpty;
    state.counters["notepad_startup_s"] = notepadEmpty;
    state.counters["open_over_notepad"] = (*figures)["open_visible_s"] / (notepad - notepadEmpty);
}

} // namespace

BENCHMARK(BM_StartUpEditor)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUpBareWindow)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSave16MiB)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_ReplaceAll10000In16MiB)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_Open16MiBBesideNotepad)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
