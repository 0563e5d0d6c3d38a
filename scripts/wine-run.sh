#!/usr/bin/env bash
# Runs a Windows program under Wine in a private prefix, creating the prefix
# on first use; the cross build's tests run through this.
#   scripts/wine-run.sh PREFIX PROGRAM.exe [ARGS...]
set -euo pipefail
prefix=$1
shift
export WINEPREFIX=$prefix
export WINEDEBUG=${WINEDEBUG:--all}
# No prompts to install the .NET and HTML engines, which nothing here needs.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
mkdir -p "$(dirname "$prefix")"
# Tests start in parallel: one at a time creates the prefix or starts its
# server, the others wait. Nothing started here may keep the lock (9>&-).
(
    flock 9
    if [ ! -f "$prefix/system.reg" ]; then
        wineboot --init </dev/null >/dev/null 2>&1 9>&- || true
        # Windows without a display (the unit tests' hidden controls) use
        # the null driver when no X server is there.
        wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d x11,null /f </dev/null >/dev/null 2>&1 9>&- || true
        wineserver --wait 9>&- || true
    fi
    # One server for the whole test run: a server that ends between two
    # tests (after its usual three idle seconds) can drop a test that
    # connects just then ("recvmsg: Connection reset by peer"). This one
    # stays a minute after its last program; while a server runs, the call
    # fails and changes nothing. The first program of a new server starts
    # the prefix's background programs (services, the desktop), which live
    # as long as the server and keep the output they were given: a program
    # of our own with no output starts them, so that they never hold a
    # test's output open (a test runner waits for its end).
    if wineserver -p60 </dev/null >/dev/null 2>&1 9>&-; then
        wine cmd /c exit </dev/null >/dev/null 2>&1 9>&- || true
    fi
) 9>"$prefix.lock"
exec wine "$@"
