// Vorlet — smoke test of the real program in a real X server: it starts, its
// main window is titled "Document1 - Vorlet", and when asked to close, as a
// window manager's close button asks, it ends cleanly.
// Usage: smoke_driver PROGRAM  (run under xvfb-run)
// SPDX-License-Identifier: MIT
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>

namespace {

// The exact title the search must match byte for byte; a window whose title only contains it does
// not count.
const std::string TITLE = "Document1 - Vorlet";

// Gives an empty string when the window has neither title property, so an untitled window never
// matches the non-empty TITLE.
std::string windowName(Display* display, Window window)
{
    // The UTF-8 title first, as the toolkit sets it; the legacy name otherwise.
    const Atom netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::string name;
    // The length 1024 is in 32-bit units, so up to 4096 bytes of the title are read; count is the
    // number of 8-bit items returned, so assign takes exactly those bytes.
    if (XGetWindowProperty(display, window, netWmName, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
            Success &&
        data) {
        name.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
        return name;
    }
    // XFetchName returns nonzero and allocates the string only when WM_NAME is set; that string is
    // freed here with XFree.
    char* legacy = nullptr;
    if (XFetchName(display, window, &legacy) && legacy) {
        name = legacy;
        XFree(legacy);
    }
    return name;
}

// Depth-first search that checks parent before its children and returns the first window titled
// title; a failed XQueryTree counts as not found.
std::optional<Window> findWindow(Display* display, Window parent, const std::string& title)
{
    if (windowName(display, parent) == title)
        return parent;
    Window root = 0;
    Window up = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count))
        return std::nullopt;
    std::optional<Window> found;
    // The !found condition stops the scan of the remaining siblings as soon as one subtree returns
    // a window.
    for (unsigned int i = 0; i < count && !found; ++i)
        found = findWindow(display, children[i], title);
    // XQueryTree allocates the child list, which may be null when there are no children; it is
    // freed after the search whatever it found.
    if (children)
        XFree(children);
    return found;
}

// Returns 1 for main to pass on; a positive child is killed and reaped so it does not outlive the
// driver, and -1 means there is nothing left to kill.
int fail(pid_t child, const char* why)
{
    std::fprintf(stderr, "smoke: %s\n", why);
    if (child > 0) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    // Wrong usage exits with 2, apart from 1, a failed test.
    if (argc != 2) {
        std::fprintf(stderr, "usage: smoke_driver PROGRAM\n");
        return 2;
    }
    const pid_t child = fork();
    if (child < 0)
        return fail(-1, "cannot start the program");
    // In the child: Qt is made to use its xcb platform so the program draws on this X server, and
    // PROGRAM runs with no arguments; 127 is the exit code when exec fails, which the first loop
    // then reports as an early end.
    if (child == 0) {
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        execl(argv[1], argv[1], static_cast<char*>(nullptr));
        _exit(127);
    }

    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return fail(child, "no X display (run under xvfb-run)");

    using Clock = std::chrono::steady_clock;
    std::optional<Window> window;
    for (const auto until = Clock::now() + std::chrono::seconds(30); !window && Clock::now() < until;) {
        if (waitpid(child, nullptr, WNOHANG) == child)
            return fail(-1, "the program ended before showing its window");
        window = findWindow(display, DefaultRootWindow(display), TITLE);
        if (!window)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!window)
        return fail(child, "no window titled \"Document1 - Vorlet\" within 30 s");
    std::printf("smoke: found the window \"%s\"\n", TITLE.c_str());

    // The close button of a window manager: WM_DELETE_WINDOW.
    XEvent event{};
    // A WM_PROTOCOLS client message with WM_DELETE_WINDOW in l[0] is the standard close request;
    // format 32 means the data are longs.
    event.xclient.type = ClientMessage;
    event.xclient.window = *window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // An empty event mask delivers the message to the client that created the window; XFlush sends
    // it out at once.
    XSendEvent(display, *window, False, NoEventMask, &event);
    XFlush(display);

    for (const auto until = Clock::now() + std::chrono::seconds(30); Clock::now() < until;) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            XCloseDisplay(display);
            // Only a normal exit with code 0 passes; a signal or a non-zero code prints the raw
            // wait status.
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
                std::printf("smoke: the program closed cleanly\n");
                return 0;
            }
            std::fprintf(stderr, "smoke: the program ended with status %d\n", status);
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    XCloseDisplay(display);
    return fail(child, "the program did not end within 30 s of the close request");
}
