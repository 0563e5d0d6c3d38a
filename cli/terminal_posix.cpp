// Vorlet — vorlet-cli: the password on the controlling terminal (POSIX).
// SPDX-License-Identifier: MIT
#include "cli/terminal.h"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "cli/cleanup.h"
#include "stx/fileio.h"

namespace vorlet::cli {

namespace {

// The prompt being asked, for the handlers of SIGTSTP and SIGCONT: plain
// storage that they reach with async-signal-safe calls only, valid while
// g_asking is set.
int g_fd = -1;
termios g_saved;
termios g_quiet;
const char* g_prompt = nullptr;
std::atomic<bool> g_asking{false};
struct sigaction g_previousStop;
struct sigaction g_previousContinue;

extern "C" void onContinue(int)
{
    const int savedErrno = errno;
    // Echo off again, whatever the shell left, and the prompt again on the
    // line the shell left the cursor on.
    if (g_asking.load()) {
        ::tcsetattr(g_fd, TCSANOW, &g_quiet);
        [[maybe_unused]] const ssize_t n = ::write(g_fd, g_prompt, std::strlen(g_prompt));
    }
    errno = savedErrno;
}

extern "C" void onStop(int sig)
{
    const int savedErrno = errno;
    // The user gets the terminal back with its echo, then the program
    // stops as the signal would have stopped it. Continued, it goes on
    // here (SIGCONT has switched the echo off again by then).
    if (g_asking.load())
        ::tcsetattr(g_fd, TCSANOW, &g_saved);
    struct sigaction stop { };
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    struct sigaction ours { };
    ::sigaction(sig, &stop, &ours);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(sig);
    ::sigprocmask(SIG_BLOCK, &set, nullptr);
    ::sigaction(sig, &ours, nullptr);
    errno = savedErrno;
}

// Installs the handlers of SIGTSTP and SIGCONT for the time a prompt is
// asked; the previous ones return after.
class StopHandlers {
public:
    StopHandlers(int fd, const termios& saved, const termios& quiet, const char* prompt)
    {
        g_fd = fd;
        g_saved = saved;
        g_quiet = quiet;
        g_prompt = prompt;
        g_asking.store(true);
        struct sigaction action { };
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        action.sa_handler = onStop;
        ::sigaction(SIGTSTP, &action, &g_previousStop);
        action.sa_handler = onContinue;
        ::sigaction(SIGCONT, &action, &g_previousContinue);
    }
    ~StopHandlers()
    {
        g_asking.store(false);
        ::sigaction(SIGTSTP, &g_previousStop, nullptr);
        ::sigaction(SIGCONT, &g_previousContinue, nullptr);
    }
    StopHandlers(const StopHandlers&) = delete;
    StopHandlers& operator=(const StopHandlers&) = delete;
};

} // namespace

Terminal::Terminal() : m_fd(::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC))
{
    if (m_fd < 0)
        throw Failure(kUsage, "no terminal to ask for the password on: give --password-file or --password-fd");
}

Terminal::~Terminal()
{
    ::close(m_fd);
}

Password Terminal::ask(const char* prompt)
{
    termios saved{};
    if (::tcgetattr(m_fd, &saved) != 0)
        throw Failure(kFailure,
                      "cannot use the terminal: " + vorlet::stx::systemErrorText(vorlet::stx::lastSystemError()));
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    quiet.c_lflag |= ECHONL;
    rememberTerminal(m_fd, saved);
    Password password;
    bool complete = false;
    {
        // Stopped (Ctrl+Z) while it asks, the terminal echoes again for the
        // shell; continued, it asks again without echo.
        const StopHandlers stopHandlers(m_fd, saved, quiet, prompt);
        // Echo off before the prompt shows, so that nothing typed in answer to
        // it is echoed or thrown away by the switch.
        ::tcsetattr(m_fd, TCSAFLUSH, &quiet);
        try {
            vorlet::stx::FdSink(m_fd).write(reinterpret_cast<const uint8_t*>(prompt), std::strlen(prompt));
            complete = readPasswordLine(m_fd, password, "the terminal", true);
        } catch (...) {
            ::tcsetattr(m_fd, TCSANOW, &saved);
            forgetTerminal();
            throw;
        }
        ::tcsetattr(m_fd, TCSANOW, &saved);
    }
    forgetTerminal();
    if (!complete) {
        // End of input (Ctrl-D) instead of Enter: the user gave up.
        vorlet::stx::FdSink(m_fd).write(reinterpret_cast<const uint8_t*>("\n"), 1);
        throw Failure(kFailure, "no password entered");
    }
    return password;
}

} // namespace vorlet::cli
