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
if [ ! -f "$prefix/system.reg" ]; then
    mkdir -p "$(dirname "$prefix")"
    # Tests start in parallel: one of them creates the prefix, the others wait.
    (
        flock 9
        if [ ! -f "$prefix/system.reg" ]; then
            wineboot --init >/dev/null 2>&1 || true
            wineserver --wait || true
        fi
    ) 9>"$prefix.lock"
fi
# One server for the whole test run: a server that ends between two tests
# (after its usual three idle seconds) can drop a test that connects just
# then ("recvmsg: Connection reset by peer"). This one stays a minute after
# its last program; while a server runs, the call changes nothing.
wineserver -p60 >/dev/null 2>&1 || true
exec wine "$@"
