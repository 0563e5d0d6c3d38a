#!/usr/bin/env bash
# Vorlet — end-to-end test of the real editor in an X server with a window
# manager, driven with the keyboard as a person drives it: `vorlet FILE` with
# the right and a wrong password, the close button (Alt+F4 through the window
# manager) of each password prompt, Replace All on a real document, Save As
# starting at the document's own file, Print to a PDF file at the pane's
# size, Select All as the primary selection another program pastes (and
# withdrawn by New), and the main window within a 1280 x 1024 screen at
# twice the scale.
# Usage (under xvfb-run): program_endtoend.sh VORLET VORLET_CLI
# SPDX-License-Identifier: MIT
set -euo pipefail

vorlet=$1
cli=$2
work=$(mktemp -d)
export HOME=$work
cd "$work"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "program_endtoend: $*" >&2
    exit 1
}

openbox --sm-disable >/dev/null 2>&1 &
pids+=($!)
sleep 1

# The id of the visible window whose title is exactly $1, waiting up to 20 s.
window() {
    local id
    for _ in $(seq 200); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) || true
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# Waits until no visible window has the title $1.
gone() {
    for _ in $(seq 200); do
        xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    return 1
}

# Gives the keyboard to the window titled $1 and types the rest of the arguments as keys or text.
focus() {
    local id
    id=$(window "$1") || fail "no window \"$1\""
    xdotool windowactivate --sync "$id" 2>/dev/null || xdotool windowfocus --sync "$id"
    sleep 0.3
}
typed() { xdotool type --delay 20 "$1"; }
key() { xdotool key --delay 50 "$@"; }

start() {
    "$vorlet" "$@" >"$work/out" 2>"$work/err" &
    editor=$!
    pids+=("$editor")
}

# Waits for the editor to end; fails when it does not within 20 s.
ended() {
    for _ in $(seq 200); do
        kill -0 "$editor" 2>/dev/null || return 0
        sleep 0.1
    done
    fail "the editor did not end"
}

decrypt() {
    printf '%s' "$2" >"$work/pw"
    "$cli" decrypt --password-file "$work/pw" "$1"
}

printf '%s' "right pw" >"$work/pw"
printf 'the cat sat on the mat\r\nthe end' | "$cli" encrypt --password-file "$work/pw" -o "$work/notes.stx"

# --version answers on standard output with no window.
[ "$("$vorlet" --version)" = "Vorlet 1.0 (Build 328)" ] || fail "--version"

# 1. A wrong password, and a missing file: the error, then the empty Document1.
start "$work/notes.stx"
focus "Enter Password"
typed "wrong"
key Return
focus "Error"
key Return
gone "Error" || fail "the error box did not close"
window "Document1 - Vorlet" >/dev/null || fail "wrong password: not the empty Document1"
focus "Document1 - Vorlet"
key alt+F4
ended
start "$work/missing.stx"
focus "Enter Password"
typed "pw"
key Return
focus "Error"
key Return
gone "Error" || fail "the error box did not close"
window "Document1 - Vorlet" >/dev/null || fail "missing file: not the empty Document1"
focus "Document1 - Vorlet"
key alt+F4
ended

# 2. The open prompt's close button cancels the Open: Document1 stays.
start "$work/notes.stx"
focus "Enter Password"
typed "right pw"
key alt+F4
gone "Enter Password" || fail "the open prompt did not close"
window "Document1 - Vorlet" >/dev/null || fail "a closed open prompt went on with the open"
focus "Document1 - Vorlet"
key alt+F4
ended

# 3. The right password, Replace All, then Save: the dialog starts at the
#    file itself, which is replaced without a question about the file; a
#    new password for it is confirmed first, and No keeps the file as it
#    was, byte for byte.
start "$work/notes.stx"
focus "Enter Password"
typed "right pw"
key Return
window "notes.stx - Vorlet" >/dev/null || fail "the file did not open"
focus "notes.stx - Vorlet"
key ctrl+h
focus "Replace"
typed "the"
key Tab
typed "a"
key alt+a
key Escape
focus "notes.stx - Vorlet"
cp "$work/notes.stx" "$work/notes-before.stx"
key ctrl+s
focus "Save As"
key Return
focus "Enter Password"
typed "new pw"
key Tab Tab
typed "new pw"
key Return
focus "Confirm"
key n
focus "Enter Password"
key Escape
gone "Enter Password" || fail "the save prompt did not close"
sleep 0.5
cmp "$work/notes.stx" "$work/notes-before.stx" || fail "No to the new password still wrote the file"
focus "notes.stx - Vorlet"
key ctrl+s
focus "Save As"
key Return
focus "Enter Password"
typed "new pw"
key Tab Tab
typed "new pw"
key Return
focus "Confirm"
key y
gone "Enter Password" || fail "the save prompt did not close"
sleep 1
[ "$(decrypt "$work/notes.stx" "new pw")" = "$(printf 'a cat sat on a mat\r\na end')" ] ||
    fail "Replace All and Save did not store the replaced text"

# 4. Print to a PDF file: the printed text is the document's.
key ctrl+p
focus "Print"
key Return
for _ in $(seq 100); do
    pdf=$(find "$work" -name '*.pdf' -size +0 | head -n 1)
    [ -n "$pdf" ] && break
    sleep 0.2
done
[ -n "${pdf:-}" ] || fail "printing made no PDF file"
sleep 1
printed=$(pdftotext -enc UTF-8 "$pdf" - | tr -d '\f' | sed '/^$/d')
# The text, then the number of its one page.
[ "$printed" = "$(printf 'a cat sat on a mat\na end\n1')" ] || fail "the PDF holds \"$printed\""
# At the size the pane shows it: 12 pixels at 96 dpi are 9 pt.
sizes=$(pdftohtml -xml -i -stdout -zoom 1 "$pdf" | sed -n 's/.*<fontspec [^>]*size="\([0-9]*\)".*/\1/p')
[ -n "$sizes" ] || fail "the PDF names no font size"
for size in $sizes; do
    ((size >= 9 && size <= 11)) || fail "the PDF's text is $size pt, not 9 to 11"
done

# 5. The save prompt's close button with both fields empty: nothing is written.
focus "notes.stx - Vorlet"
key ctrl+End
typed " more"
key ctrl+s
focus "Save As"
key ctrl+a
typed "$work/never.stx"
key Return
focus "Enter Password"
key alt+F4
gone "Enter Password" || fail "the save prompt did not close"
sleep 0.5
[ ! -e "$work/never.stx" ] || fail "a closed save prompt wrote the file"
# The close question: Escape, and Alt+F4 on the question itself, keep the
# window and its text; No closes.
focus "notes.stx - Vorlet"
key alt+F4
focus "Confirm"
key Escape
gone "Confirm" || fail "Escape did not close the question"
focus "notes.stx - Vorlet"
key alt+F4
focus "Confirm"
key alt+F4
gone "Confirm" || fail "Alt+F4 did not close the question"
kill -0 "$editor" 2>/dev/null || fail "a cancelled close question ended the editor"
focus "notes.stx - Vorlet"
key ctrl+s
focus "Save As"
key ctrl+a
typed "$work/kept.stx"
key Return
focus "Enter Password"
typed "k"
key Tab Tab
typed "k"
key Return
gone "Enter Password" || fail "the save prompt did not close"
sleep 1
[ "$(decrypt "$work/kept.stx" "k")" = "$(printf 'a cat sat on a mat\r\na end more')" ] ||
    fail "the text was not kept through the cancelled close questions"
focus "kept.stx - Vorlet"
typed "!"
key alt+F4
focus "Confirm"
key n
ended

# 6. Select All offers the whole text as the primary selection, which another
#    program pastes (as a middle click does); New takes it back with the text.
primary() { xclip -o -selection primary 2>/dev/null; }
start "$work/notes.stx"
focus "Enter Password"
typed "new pw"
key Return
window "notes.stx - Vorlet" >/dev/null || fail "the file did not open again"
focus "notes.stx - Vorlet"
key ctrl+a
expected=$(printf 'a cat sat on a mat\na end')
for _ in $(seq 50); do
    [ "$(primary)" = "$expected" ] && break
    sleep 0.1
done
[ "$(primary)" = "$expected" ] || fail "after Select All the primary selection holds \"$(primary)\""
key ctrl+n
window "Document[0-9]+ - Vorlet" >/dev/null || fail "New did not empty the window"
if left=$(primary) && [ -n "$left" ]; then
    fail "after New the primary selection still holds \"$left\""
fi
focus "Document[0-9]+ - Vorlet"
key alt+F4
ended

# 7. At twice the scale on this 1280 x 1024 screen the window, frame
#    included, lies within the screen.
QT_SCALE_FACTOR=2 start
id=$(window "Document1 - Vorlet") || fail "no main window at twice the scale"
sleep 1
geometry=$(xwininfo -id "$id")
x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$geometry")
y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$geometry")
w=$(sed -n 's/.*Width: *//p' <<<"$geometry")
h=$(sed -n 's/.*Height: *//p' <<<"$geometry")
read -r left right top bottom < <(xprop -id "$id" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
if ((x - left < 0 || y - top < 0 || x + w + right > 1280 || y + h + bottom > 1024)); then
    fail "at twice the scale the window is at $x,$y, $w x $h, frame $left $right $top $bottom"
fi
focus "Document1 - Vorlet"
key alt+F4
ended
echo "program_endtoend: passed"
