#!/usr/bin/env bash
# Vorlet — both Windows programs load DLLs from the system's folder alone.
# Copies of vorlet.exe and vorlet-cli.exe run under Wine with fake DLLs
# planted beside them, named as DLLs that the programs, their windowing and
# Wine's own libraries look for, and preferred to Wine's own (native first):
# none may load. Each fake is a copy of dllprobe.dll (built beside
# vorlet.exe), which leaves NAME.dll.loaded beside itself when it is loaded;
# that it does so is checked first. vorlet-cli encrypts and decrypts a file;
# the editor starts in the X server this script runs in (xvfb-run), with a
# window manager, shows its window and its Open dialog, and is ended.
#   dllsearch.sh VORLET_EXE WINE_RUN WINEPREFIX
set -euo pipefail
bin=$(dirname "$1")
wine_run=$2
prefix=$3

work=$(mktemp -d)
wm_pid=
cleanup() {
    WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
    if [ -n "$wm_pid" ]; then kill "$wm_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

# shellcheck source=desktop.sh
. "$(dirname "$0")/desktop.sh"

# DLLs that are no Known DLLs of Windows (those always come from the
# system's folder) and that the programs load, directly or through what
# they import, or that programs are often tricked with; and imm32, which
# Wine too would take from beside a program.
names=(comctl32.dll compstui.dll cryptbase.dll dwmapi.dll imm32.dll msimg32.dll propsys.dll usp10.dll uxtheme.dll
    version.dll winmm.dll winspool.drv)
overrides="mscoree,mshtml=;$(
    IFS=,
    echo "${names[*]/%.dll/}"
)=n,b"
wine_() { WINEDLLOVERRIDES=$overrides "$wine_run" "$prefix" "$@"; }

rm -rf "$prefix"
"$wine_run" "$prefix" cmd /c exit >/dev/null 2>&1 || true
openbox >/dev/null 2>&1 &
wm_pid=$!

# The probe leaves its mark when a program loads it.
mkdir "$work/control"
cp "$bin/dllprobe.dll" "$work/control/probe.dll"
wine_ regsvr32 /s "Z:$work/control/probe.dll" >/dev/null 2>&1 || true
[ -e "$work/control/probe.dll.loaded" ] || fail "the probe DLL leaves no mark when it is loaded"

app=$work/app
mkdir "$app"
cp "$bin/vorlet.exe" "$bin/vorlet-cli.exe" "$app/"
for name in "${names[@]}"; do
    cp "$bin/dllprobe.dll" "$app/$name"
done

printf 'password\n' >"$work/password"
printf 'plain text\r\n' >"$work/plain"
wine_ "$app/vorlet-cli.exe" encrypt --password-file "$work/password" -o "$work/doc.stx" "$work/plain" ||
    fail "vorlet-cli could not encrypt"
wine_ "$app/vorlet-cli.exe" decrypt --password-file "$work/password" -o "$work/back" "$work/doc.stx" ||
    fail "vorlet-cli could not decrypt"
cmp -s "$work/plain" "$work/back" || fail "vorlet-cli did not give the text back"

# A program that took a fake may fail to start: what it took is said first.
wine_ "$app/vorlet.exe" >/dev/null 2>&1 &
shown=yes
if main=$(wait_window "Document1 - Vorlet" 120); then
    xdotool windowactivate --sync "$main" key ctrl+o
    wait_window "Open" >/dev/null
    xdotool key Escape
    wait_gone "Open"
else
    shown=no
fi
WINEPREFIX=$prefix wineserver -k 2>/dev/null || true

loaded=$(cd "$app" && ls -- *.loaded 2>/dev/null || true)
[ -z "$loaded" ] || fail "DLLs taken from beside the programs:" $loaded
[ "$shown" = yes ] || fail "the editor showed no window"
echo "dllsearch: no DLL was taken from beside vorlet.exe or vorlet-cli.exe"
