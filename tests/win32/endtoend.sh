#!/usr/bin/env bash
# Vorlet — the Windows editor as a user drives it: vorlet.exe under Wine in
# the X server this script runs in (xvfb-run), with a window manager, typed
# at with xdotool (ASCII only). It starts the program fresh, types a text,
# opens the About box and its integrity check (also once the program's file
# is gone, which the error report shows), saves the text with a password,
# checks the file with vorlet-cli, opens it again, saves it under another
# password, and closes the window through the close question.
#   endtoend.sh VORLET_EXE VORLET_CLI WINE_RUN WINEPREFIX
set -euo pipefail
exe=$1
cli=$2
wine_run=$3
prefix=$4

work=$(mktemp -d)
wm_pid=
app_pid=
cleanup() {
    if [ -n "$app_pid" ] && kill -0 "$app_pid" 2>/dev/null; then
        kill "$app_pid" 2>/dev/null || true
    fi
    WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
    if [ -n "$wm_pid" ]; then kill "$wm_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    import -window root "$work/failure.png" 2>/dev/null && cp "$work/failure.png" "${TMPDIR:-/tmp}/vorlet-endtoend-failure.png" || true
    exit 1
}

# Waits up to $2 seconds (default 60) for a visible window whose title is
# exactly $1, and for it to settle; prints its id.
wait_window() {
    local title=$1 seconds=${2:-60} id
    for ((i = 0; i < seconds * 5; ++i)); do
        id=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n 1 || true)
        if [ -n "$id" ]; then
            # Wine hands the keyboard to the new window a moment after it
            # shows; keys sent before that are lost.
            sleep 0.7
            echo "$id"
            return 0
        fi
        sleep 0.2
    done
    fail "no window \"$title\" within $seconds s"
}

# Waits up to 30 seconds until no visible window is titled exactly $1.
wait_gone() {
    for ((i = 0; i < 150; ++i)); do
        if ! xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; then
            return 0
        fi
        sleep 0.2
    done
    fail "window \"$1\" still there after 30 s"
}

# The caption names the file before the save writes it; a save replaces the
# file whole, so once the file is there it is complete.
wait_file() {
    for ((i = 0; i < 150; ++i)); do
        if [ -f "$1" ]; then
            return 0
        fi
        sleep 0.2
    done
    fail "no file $1 after 30 s"
}

type_text() {
    xdotool type --delay 15 "$1"
}

# The same path as Wine shows it: the Linux file system is drive Z:.
windows_path() {
    printf 'Z:%s' "${1//\//\\}"
}

# The prefix once (some 20 s), with Wine's raster fonts where the system's
# font list expects them: "MS Sans Serif" for the dialogs, Fixedsys for the pane.
"$wine_run" "$prefix" cmd /c exit >/dev/null 2>&1 || true
fonts=$prefix/drive_c/windows/Fonts
mkdir -p "$fonts"
for font in sserife.fon vgafix.fon vgasys.fon vgaoem.fon; do
    if [ -f "/usr/share/wine/fonts/$font" ] && [ ! -f "$fonts/$font" ]; then
        cp "/usr/share/wine/fonts/$font" "$fonts/"
    fi
done

openbox >/dev/null 2>&1 &
wm_pid=$!
sleep 1

# A copy of its own, so the test can take the program's file away.
mkdir -p "$work/program"
cp "$exe" "$work/program/vorlet.exe"
"$wine_run" "$prefix" "$work/program/vorlet.exe" >"$work/vorlet.log" 2>&1 &
app_pid=$!

# Start: the first document.
main=$(wait_window "Document1 - Vorlet" 120)
xdotool windowactivate --sync "$main"
type_text "First line of the secret"
xdotool key Return
# Tab goes into the text.
type_text "Second"
xdotool key Tab
type_text "line"

# The About box appears over the main window. Tab leads from OK to
# Integrity Check, which shows the value in an information box.
xdotool key alt+h
sleep 0.5
xdotool key a
wait_window "About Vorlet" >/dev/null
xdotool key Tab Return
wait_window "Information" >/dev/null
xdotool key Return
wait_gone "Information"
# Without the program's file the check fails: the error report, captioned
# with the application's title, and the About box stays open.
rm "$work/program/vorlet.exe"
xdotool key Return
wait_window "Vorlet" >/dev/null
xdotool key Return
wait_gone "Vorlet"
about=$(wait_window "About Vorlet")
xdotool windowactivate --sync "$about"
# Escape closes it.
xdotool key Escape
wait_gone "About Vorlet"

# Save As, with two different entries first: the prompt refuses them.
first=$work/first.stx
xdotool key alt+f
sleep 0.5
xdotool key a
wait_window "Save As" >/dev/null
type_text "$(windows_path "$first")"
xdotool key Return
wait_window "Enter Password" >/dev/null
# No way out but two equal entries: Escape does nothing.
xdotool key Escape
sleep 0.5
xdotool search --onlyvisible --name "^Enter Password\$" >/dev/null || fail "Escape closed the save prompt"
type_text "Kennwort1"
xdotool key Tab Tab
type_text "kennwort1"
xdotool key Return
wait_window "Error" >/dev/null
xdotool key Return
wait_gone "Error"
xdotool key End shift+Home
type_text "Kennwort1"
xdotool key Return
wait_window "first.stx - Vorlet" >/dev/null
wait_file "$first"

printf 'Kennwort1\n' >"$work/password1"
printf 'First line of the secret\r\nSecond\tline' >"$work/expected1"
"$cli" decrypt --password-file "$work/password1" -o "$work/plain1" "$first" || fail "vorlet-cli cannot decrypt the saved file"
cmp "$work/expected1" "$work/plain1" || fail "the saved file does not hold the typed text"

# New, then Open the file again: the open prompt, then the text in the pane.
xdotool key ctrl+n
wait_window "Document2 - Vorlet" >/dev/null
xdotool key ctrl+o
wait_window "Open" >/dev/null
type_text "$(windows_path "$first")"
xdotool key Return
wait_window "Enter Password" >/dev/null
type_text "Kennwort1"
xdotool key Return
main=$(wait_window "first.stx - Vorlet")

# A line typed and undone (Edit, Undo), another typed, the date and time
# (F5), the whole text copied and pasted, saved under another password and
# name: the text read by Open is in the new file twice, the undone line is not.
xdotool key ctrl+End Return
type_text "Wrong line"
xdotool key alt+e
sleep 0.5
xdotool key u
sleep 0.5
xdotool key Return
type_text "Third line "
xdotool key F5
# The whole text selected (Ctrl+A), copied (Edit, Copy) and pasted after
# itself on a line of its own (Ctrl+V).
xdotool key ctrl+a
xdotool key alt+e
sleep 0.5
xdotool key c
sleep 0.3
xdotool key ctrl+End Return ctrl+v
second=$work/second.stx
xdotool key alt+f
sleep 0.5
xdotool key a
wait_window "Save As" >/dev/null
type_text "$(windows_path "$second")"
xdotool key Return
wait_window "Enter Password" >/dev/null
type_text "other"
xdotool key Tab Tab
type_text "other"
xdotool key Return
wait_window "second.stx - Vorlet" >/dev/null
wait_file "$second"
printf 'other\n' >"$work/password2"
"$cli" decrypt --password-file "$work/password2" -o "$work/plain2" "$second" || fail "vorlet-cli cannot decrypt the second file"
expected2=$(printf 'First line of the secret\r\nSecond\tline\r\nThird line ')
plain2=$(cat "$work/plain2")
half=$(((${#plain2} - 2) / 2))
copy=${plain2:0:half}
[ "$plain2" = "$copy"$'\r\n'"$copy" ] || fail "the second file does not hold the text twice"
[ "${copy:0:${#expected2}}" = "$expected2" ] || fail "the second file does not hold the opened text and the added line"
# The user's short date and long time follow: the year, and hours, minutes and seconds.
stamp=${copy:${#expected2}}
[[ "$stamp" == *"$(date +%Y)"* && "$stamp" =~ [0-9]:[0-5][0-9]:[0-5][0-9] ]] || fail "no date and time in \"$stamp\""

# Closing with unsaved text asks first; No closes at once.
type_text "!"
xdotool key alt+F4
wait_window "Confirm" >/dev/null
xdotool key n
for ((i = 0; i < 150; ++i)); do
    if ! kill -0 "$app_pid" 2>/dev/null; then
        break
    fi
    sleep 0.2
done
if kill -0 "$app_pid" 2>/dev/null; then
    fail "vorlet.exe still runs after the close question was answered No"
fi
wait "$app_pid" || fail "vorlet.exe ended with a failure"
app_pid=
echo "end-to-end: every step passed"
