#!/usr/bin/env bash
# Vorlet — after cmake --install, a Secure Text File opens in the editor
# through the desktop's own means: its file type is known by its name, the
# editor is the program for that type, and xdg-open starts it with the
# file's path.
# Usage: install_opens_stx.sh BUILD_DIR
# SPDX-License-Identifier: MIT
set -euo pipefail

build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "install_opens_stx: $*" >&2
    exit 1
}

cmake --install "$build" --prefix "$work/prefix" >/dev/null 2>&1 || fail "cmake --install failed"
export XDG_DATA_DIRS="$work/prefix/share:/usr/share"
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" HOME="$work"
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID

entry="$work/prefix/share/applications/vorlet.desktop"
desktop-file-validate "$entry" || fail "the desktop entry is not valid"
# File managers hand the file over only to an entry that asks for it.
grep -qx 'Exec=vorlet %f' "$entry" || fail "the desktop entry takes no file"
printf 'not really encrypted' >"$work/My notes.stx"
[ "$(xdg-mime query filetype "$work/My notes.stx")" = "application/x-vorlet-stx" ] ||
    fail "the file type of .stx is not known"
[ "$(xdg-mime query default application/x-vorlet-stx)" = "vorlet.desktop" ] ||
    fail "the editor is not the program for Secure Text Files"

# xdg-open starts whatever "vorlet" is on the path: here a stand-in that
# writes down its arguments, so no window is needed. It asks the desktop's
# file types only when a display is named, as in any desktop session.
mkdir "$work/bin"
cat >"$work/bin/vorlet" <<STANDIN
#!/bin/sh
printf '%s\n' "\$@" >"$work/arguments"
STANDIN
chmod +x "$work/bin/vorlet"
DISPLAY="${DISPLAY:-:99}" PATH="$work/bin:$PATH" xdg-open "$work/My notes.stx"
for _ in $(seq 50); do
    [ -s "$work/arguments" ] && break
    sleep 0.1
done
[ "$(cat "$work/arguments" 2>/dev/null)" = "$work/My notes.stx" ] || fail "xdg-open did not start the editor with the file"
echo "install_opens_stx: passed"
