// Vorlet — vorlet-cli: undoing on a signal (POSIX).
// SPDX-License-Identifier: MIT
#include "cli/cleanup.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace vorlet::cli {

namespace {

constexpr int HANDLED_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Read by the signal handler, so plain storage the handler can use with
// async-signal-safe calls only. The flags say whether the data is valid.
char g_temporaryPath[PATH_MAX + 1];
std::atomic<bool> g_haveTemporary{false};
termios g_terminalSettings;
int g_terminalFd = -1;
std::atomic<bool> g_haveTerminal{false};

extern "C" void onSignal(int sig)
{
    if (g_haveTerminal.load())
        ::tcsetattr(g_terminalFd, TCSANOW, &g_terminalSettings);
    if (g_haveTemporary.load())
        ::unlink(g_temporaryPath);
    // End as the signal would have ended the program.
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

sigset_t handledSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (int sig : HANDLED_SIGNALS)
        sigaddset(&set, sig);
    return set;
}

} // namespace

void installInterruptHandlers()
{
    struct sigaction action { };
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    for (int sig : HANDLED_SIGNALS)
        ::sigaction(sig, &action, nullptr);
    ::signal(SIGPIPE, SIG_IGN);
    // Past a file-size limit a write then fails (EFBIG) and the temporary
    // file is removed, instead of the signal ending the program first.
    ::signal(SIGXFSZ, SIG_IGN);
}

void rememberTerminal(int fd, const termios& settings)
{
    g_terminalSettings = settings;
    g_terminalFd = fd;
    g_haveTerminal.store(true);
}

void forgetTerminal()
{
    g_haveTerminal.store(false);
}

void rememberTemporaryFile(const std::string& path)
{
    g_haveTemporary.store(false);
    if (path.size() > PATH_MAX)
        return;
    std::memcpy(g_temporaryPath, path.c_str(), path.size() + 1);
    g_haveTemporary.store(true);
}

void forgetTemporaryFile()
{
    g_haveTemporary.store(false);
}

InterruptBlock::InterruptBlock()
{
    const sigset_t set = handledSet();
    ::pthread_sigmask(SIG_BLOCK, &set, &m_previous);
}

InterruptBlock::~InterruptBlock()
{
    ::pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
}

} // namespace vorlet::cli
