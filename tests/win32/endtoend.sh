#!/usr/bin/env bash
# Vorlet — the Windows editor as a user drives it: vorlet.exe under Wine in
# the X server this script runs in (xvfb-run), with a window manager, typed
# at with xdotool (ASCII; other text goes through the clipboard), and what
# its windows show read with windowtext.exe (built beside it). It starts the
# program fresh, types a text, opens the About box and its integrity check
# (the MD5 of the program's file as vorlet-cli prints it; once the file is
# gone, the error report), saves the text with a password, checks the file
# with vorlet-cli, opens it again, saves it under another password, and
# closes the window through the close question. Then it starts the program
# with a file to open, as the file manager does: a Windows-1252 text under a
# Windows-1252 password, refused with a wrong password and opened with the
# right one, saved back byte for byte, and saved as UTF-8 once it holds
# characters beyond that code page. Last it opens a document made for
# printing and prints it on a PostScript printer of the prefix's own
# (testprinter.exe, printing to a file): the whole text over two pages with
# its long line wrapped, then the selection alone, then, after Page Setup
# widens the left margin, the selection to a file the user names. The
# PostScript goes through ghostscript (ps2pdf) and pdftotext, and the words,
# pages and positions read from it are checked.
#   endtoend.sh VORLET_EXE VORLET_CLI WINE_RUN WINEPREFIX
set -euo pipefail
exe=$1
cli=$2
wine_run=$3
prefix=$4
here=$(cd "$(dirname "$0")" && pwd)
windowtext=$(dirname "$exe")/windowtext.exe
menucheck=$(dirname "$exe")/menucheck.exe
memorysearch=$(dirname "$exe")/memorysearch.exe
testprinter=$(dirname "$exe")/testprinter.exe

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

# shellcheck source=desktop.sh
. "$(dirname "$0")/desktop.sh"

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

# Types text through the clipboard, as xdotool types ASCII only.
paste_text() {
    printf '%s' "$1" | xclip -selection clipboard -i
    sleep 0.3
    xdotool key ctrl+v
}

# The texts of the controls of the shown window titled $1, one
# "CLASS<TAB>text" line each (line breaks inside a text as \n).
window_text() {
    "$wine_run" "$prefix" "$windowtext" "$1" 2>/dev/null | tr -d '\r'
}

# How many copies of each text $2... the memory of the process showing the
# window titled $1 holds, in UTF-16, UTF-8 or Windows-1252: one
# "COUNT<TAB>TEXT" line each. Where the copies lie goes to
# $work/memorysearch.log.
memory_search() {
    "$wine_run" "$prefix" "$memorysearch" "$@" 2>"$work/memorysearch.log" | tr -d '\r'
}

# Types a text into the pane of the window titled $2, then fails unless the
# editor's memory holds that text (which shows the search sees where the
# pane keeps its text) and no copy of the texts $3...; $1 says after what,
# for the failure. A loaded machine can take a moment over what was typed:
# the search is repeated for up to 10 s until the typed text is found.
expect_memory_holds_none() {
    local when=$1 title=$2 found leftover tries=0
    shift 2
    type_text "Canary 4711"
    found=$(memory_search "$title" "Canary 4711" "$@")
    while ! [[ "$(sed -n 1p <<<"$found")" =~ ^[1-9][0-9]*$'\t' ]] && ((++tries < 20)); do
        sleep 0.5
        found=$(memory_search "$title" "Canary 4711" "$@")
    done
    [[ "$(sed -n 1p <<<"$found")" =~ ^[1-9][0-9]*$'\t' ]] ||
        fail "the memory search does not find the text in the pane: \"$found\""
    leftover=$(sed -n '2,$p' <<<"$found" | grep -v $'^0\t' || true)
    [ -z "$leftover" ] || fail "after $when, the editor's memory still holds: $leftover
$(cat "$work/memorysearch.log")"
}

# Fails if the shown window titled $1 still says $2 after a moment.
expect_not_says() {
    local said tries=0
    said=$(window_text "$1")
    while [[ "$said" == *"$2"* ]] && ((++tries < 40)); do
        sleep 0.25
        said=$(window_text "$1")
    done
    [[ "$said" != *"$2"* ]] || fail "the window \"$1\" still says \"$2\""
}

# The text of the editing pane (a Scintilla control) of the main window titled $1.
pane_text() {
    window_text "$1" | sed -n 's/^Scintilla\t//p'
}

# Fails unless the shown window titled $1 says $2 (in one of its controls).
expect_says() {
    local said tries=0
    # A loaded machine can show the window's new text a moment late.
    said=$(window_text "$1")
    while [[ "$said" != *"$2"* ]] && ((++tries < 40)); do
        sleep 0.25
        said=$(window_text "$1")
    done
    [[ "$said" == *"$2"* ]] || fail "the window \"$1\" says \"$said\", not \"$2\""
}

# File, Save As: the file $1 chosen in the dialog, up to the password prompt.
save_as_until_prompt() {
    xdotool key alt+f
    sleep 0.5
    xdotool key a
    wait_window "Save As" >/dev/null
    type_text "$(windows_path "$1")"
    xdotool key Return
    wait_window "Enter Password" >/dev/null
}

# Open (Ctrl+O): the file $1 chosen in the dialog, up to the password prompt.
open_until_prompt() {
    xdotool key ctrl+o
    wait_window "Open" >/dev/null
    type_text "$(windows_path "$1")"
    xdotool key Return
    wait_window "Enter Password" >/dev/null
}

# Waits up to 30 s until the file $1 is no longer the one of inode $2: a
# save writes a new file and renames it over the old.
wait_replaced() {
    for ((i = 0; i < 150; ++i)); do
        if [ -f "$1" ] && [ "$(stat -c %i "$1")" != "$2" ]; then
            return 0
        fi
        sleep 0.2
    done
    fail "$1 was not saved again within 30 s"
}

# The same path as Wine shows it: the Linux file system is drive Z:.
windows_path() {
    printf 'Z:%s' "${1//\//\\}"
}

# Waits up to 30 s for a whole print job in the PostScript file $1 (the
# spooler writes it after the job has ended), and makes $1.pdf of it.
wait_printed() {
    for ((i = 0; i < 150; ++i)); do
        if [ -f "$1" ] && [ "$(tail -n 1 "$1" | tr -d '\r')" = "%%EOF" ]; then
            ps2pdf "$1" "$1.pdf" || fail "ghostscript cannot read the printed $1"
            return 0
        fi
        sleep 0.2
    done
    fail "nothing printed to $1 within 30 s"
}

# The words of a text on standard input, one a line: what printing keeps,
# wherever it breaks lines and pages.
words() {
    tr -s ' \t\r\n\f' '\n' | awk NF
}

# Fails unless the printed PDF $1 holds the words of the file $2, in order.
expect_printed() {
    pdftotext "$1" - | words >"$1.words"
    words <"$2" >"$1.expected"
    diff "$1.expected" "$1.words" >&2 || fail "the printed $1 does not hold the words of $2"
}

# What the printed PDF $1 shows, in points from the page's top left corner:
# "page WIDTH HEIGHT" for each page, "XMIN YMIN XMAX YMAX WORD" for each word.
printed_boxes() {
    pdftotext -bbox "$1" - | sed -n -E \
        -e 's/.*<page width="([0-9.]+)" height="([0-9.]+)".*/page \1 \2/p' \
        -e 's/.*<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">(.*)<\/word>.*/\1 \2 \3 \4 \5/p'
}

# Fails unless every word of the printed PDF $1 lies within a left margin
# of $2 millimetres and others of $3, and the leftmost starts at the left
# one (to a point).
expect_margins() {
    printed_boxes "$1" | awk -v mm="$2" -v others_mm="$3" '
        BEGIN { margin = mm * 72 / 25.4; other = others_mm * 72 / 25.4 }
        $1 == "page" { width = $2; height = $3; next }
        {
            if ($1 < margin - 1 || $3 > width - other + 1 || $2 < other - 1 || $4 > height - other + 1) {
                print "outside the margins: " $0; bad = 1
            }
            if (left == "" || $1 < left) left = $1
        }
        END {
            if (left < margin - 1 || left > margin + 1) { print "the text starts at " left " pt, not " margin; bad = 1 }
            exit bad
        }' >&2 || fail "the printed $1 does not keep a left margin of $2 mm and others of $3 mm"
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

# Two printers of the prefix's own, each printing PostScript to a file
# here; the other one is the default, so the test's must be chosen.
printed=$work/printed.ps
printed_other=$work/other.ps
ppd=$(windows_path "$here/testprinter.ppd")
"$wine_run" "$prefix" "$testprinter" "Vorlet Test Printer" "$ppd" VORLETTEST: "$printed" 2>"$work/printer.log" ||
    fail "cannot add the test printer: $(cat "$work/printer.log")"
"$wine_run" "$prefix" "$testprinter" "Vorlet Other Printer" "$ppd" VORLETOTHER: "$printed_other" 2>"$work/printer.log" ||
    fail "cannot add the other printer: $(cat "$work/printer.log")"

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
# The status bar says where the caret is: after the tab and "line".
expect_says "Document1 - Vorlet" $'msctls_statusbar32\tLn 2, Col 12'

# No item of the Edit menu, where items with and without images mix, has
# its text run into its shortcut.
xdotool key alt+e
sleep 0.7
"$wine_run" "$prefix" "$menucheck" >"$work/menucheck.log" 2>&1 ||
    fail "the Edit menu draws text over a shortcut: $(tr -d '\r' <"$work/menucheck.log")"
xdotool key Escape Escape
sleep 0.5
xdotool windowactivate --sync "$main"
sleep 0.7

# A second window of the program opens below and to the right of this one
# (as the system cascades windows), not over it; with nothing typed it
# closes without a question.
"$wine_run" "$prefix" "$work/program/vorlet.exe" >"$work/vorlet-second.log" 2>&1 &
second_pid=$!
second=
for ((i = 0; i < 300; ++i)); do
    second=$(xdotool search --onlyvisible --name "^Document1 - Vorlet\$" 2>/dev/null | grep -vx "$main" | head -n 1 || true)
    [ -z "$second" ] || break
    sleep 0.2
done
[ -n "$second" ] || fail "no second window"
sleep 0.7
eval "$(xdotool getwindowgeometry --shell "$main" | sed 's/^/first_/')"
eval "$(xdotool getwindowgeometry --shell "$second" | sed 's/^/second_/')"
dx=$((second_X - first_X)) dy=$((second_Y - first_Y))
((dx > 0 && dx == dy)) || fail "the second window opened at $second_X,$second_Y, the first is at $first_X,$first_Y"
xdotool windowactivate --sync "$second"
sleep 0.7
xdotool key alt+F4
wait "$second_pid" || fail "the second window did not close cleanly"
xdotool windowactivate --sync "$main"
sleep 0.7

# Set Font (Edit, its last item) opens on the pane's font: Fixedsys, which
# the prefix has, at 9 points. Escape leaves the pane's font as it was.
xdotool key alt+e
sleep 0.5
xdotool key Up Return
wait_window "Font" >/dev/null
expect_says "Font" $'ComboBox\tFixedsys'
expect_says "Font" $'ComboBox\t9'
xdotool key Escape
wait_gone "Font"
xdotool windowactivate --sync "$main"
sleep 0.7

# The About box appears over the main window. Tab leads from OK to
# Integrity Check, which shows the value in an information box.
xdotool key alt+h
sleep 0.5
xdotool key a
wait_window "About Vorlet" >/dev/null
xdotool key Tab Return
wait_window "Information" >/dev/null
digest=$("$cli" digest "$work/program/vorlet.exe" | cut -d' ' -f1)
expect_says "Information" "Integrity Check Value: $digest"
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
save_as_until_prompt "$first"
# While Caps Lock is on the prompt says so; the note goes with it.
xdotool key Caps_Lock
expect_says "Enter Password" "Caps Lock is on."
xdotool key Caps_Lock
expect_not_says "Enter Password" "Caps Lock is on."
# Escape leaves the prompt and saves nothing, though both entries are equal
# (empty); Alt+F4 does the same with a half-typed password.
xdotool key Escape
wait_gone "Enter Password"
wait_window "Document1 - Vorlet" >/dev/null
[ ! -e "$first" ] || fail "Escape in the save prompt saved the file"
save_as_until_prompt "$first"
type_text "Kenn"
xdotool key alt+F4
wait_gone "Enter Password"
wait_window "Document1 - Vorlet" >/dev/null
[ ! -e "$first" ] || fail "Alt+F4 in the save prompt saved the file"
save_as_until_prompt "$first"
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

# New, then Open the file again: the open prompt, then the text in the
# pane. Escape in the open prompt leaves the new document as it was.
xdotool key ctrl+n
wait_window "Document2 - Vorlet" >/dev/null
# After Save As and New, nothing of the passwords typed (the mistyped
# confirmation included) or of the text is left in the editor's memory.
# Parts of them are searched for, as a copy may have lost its first
# character (to a string's end written over it). A New (confirmed, as the
# typed text changed the document) leaves it.
expect_memory_holds_none "Save As and New" "Document2 - Vorlet" "ennwort1" "line of the secret"
xdotool key ctrl+n
wait_window "Confirm" >/dev/null
xdotool key y
wait_window "Document3 - Vorlet" >/dev/null
open_until_prompt "$first"
xdotool key Escape
wait_gone "Enter Password"
wait_window "Document3 - Vorlet" >/dev/null
open_until_prompt "$first"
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
# Save As onto the file itself under another password asks first; No
# brings the prompt back, and Escape there leaves the file byte for byte.
cp "$first" "$work/first-before.stx"
save_as_until_prompt "$first"
type_text "other"
xdotool key Tab Tab
type_text "other"
xdotool key Return
wait_window "Confirm" >/dev/null
expect_says "Confirm" "The password differs from the one this file had."
xdotool key n
wait_window "Enter Password" >/dev/null
xdotool key Escape
wait_gone "Enter Password"
cmp "$first" "$work/first-before.stx" || fail "No to a new password still wrote the file"
# The keyboard goes back to the main window once the prompt has gone, but
# not always before the next key.
xdotool windowactivate --sync "$main"
sleep 0.7
second=$work/second.stx
save_as_until_prompt "$second"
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

# Find and Replace through the system's dialogs, on the text read from the
# file. Replace All of "line" by "row" (six of them) is one step for Undo.
title=$(xdotool getwindowname "$main")
before=$(pane_text "$title")
xdotool key ctrl+Home ctrl+h
wait_window "Replace" >/dev/null
type_text "line"
xdotool key Tab
type_text "row"
xdotool key alt+a
sleep 1
title=$(xdotool getwindowname "$main")
expect_says "$title" "Replaced 6 occurrences."
[ "$(pane_text "$title")" = "${before//line/row}" ] || fail "Replace All left \"$(pane_text "$title")\""
xdotool key Escape
wait_gone "Replace"
xdotool windowactivate --sync "$main"
sleep 0.7
xdotool key alt+e
sleep 0.5
xdotool key u
sleep 0.5
[ "$(pane_text "$title")" = "$before" ] || fail "Undo after Replace All left \"$(pane_text "$title")\""
# A word that is not there: a note in the status bar.
xdotool key ctrl+f
wait_window "Find" >/dev/null
type_text "zebra"
xdotool key Return
sleep 1
expect_says "$title" 'Cannot find "zebra"'
xdotool key Escape
wait_gone "Find"
# Cancelled with Escape, the dialog keeps searching down: from the start,
# the next "secret" is the first line's, not the copy's on line 4 (where
# searching up would go on from the end). Go To shows the selection's line.
xdotool windowactivate --sync "$main"
sleep 0.7
xdotool key ctrl+Home ctrl+f
wait_window "Find" >/dev/null
xdotool key End shift+Home
type_text "secret"
xdotool key Return
sleep 1
xdotool key Escape
wait_gone "Find"
xdotool windowactivate --sync "$main"
sleep 0.7
xdotool key ctrl+g
wait_window "Go To Line" >/dev/null
expect_says "Go To Line" $'Edit\t1'
xdotool key Escape
wait_gone "Go To Line"
# "First" set as the word in the Find dialog; from the end, Find Next (F3)
# goes on from the beginning, says so, and selects the occurrence: typed
# over, it is replaced.
xdotool windowactivate --sync "$main"
sleep 0.7
xdotool key ctrl+f
wait_window "Find" >/dev/null
xdotool key End shift+Home
type_text "First"
xdotool key Return
sleep 1
xdotool key Escape
wait_gone "Find"
xdotool windowactivate --sync "$main"
sleep 0.7
xdotool key ctrl+End F3
sleep 1
expect_says "$title" "Passed the end of the document; continued from the beginning."
type_text "1st"
[ "$(pane_text "$title")" = "1st${before#First}" ] || fail "Find did not select the first \"First\""
# Find Previous (Shift+F3) from the end: the copy's "First", typed over;
# then Find Next (F3) finds no "First" left.
xdotool key ctrl+End shift+F3
sleep 0.5
type_text "One"
expected=${before#First}
[ "$(pane_text "$title")" = "1st${expected/First/One}" ] || fail "Find Previous did not select the copy's \"First\""
xdotool key ctrl+Home F3
sleep 1
expect_says "$title" 'Cannot find "First"'
# Go To Line: a line past the last is refused with a box over the dialog,
# which stays with the number selected; line 5 is the copy's second line.
before=$(pane_text "$title")
xdotool key ctrl+g
wait_window "Go To Line" >/dev/null
expect_says "Go To Line" "(1 to 6)"
type_text "9"
xdotool key Return
wait_window "Information" >/dev/null
expect_says "Information" "The line number is beyond the total number of lines."
xdotool key Return
wait_gone "Information"
sleep 0.7
xdotool search --onlyvisible --name "^Go To Line\$" >/dev/null || fail "Go To Line took a line past the last"
expect_says "Go To Line" $'Edit\t9'
type_text "5"
xdotool key Return
wait_gone "Go To Line"
xdotool windowactivate --sync "$main"
sleep 0.7
type_text "@"
[[ "$(pane_text "$title")" == *'\n@Second'* ]] || fail "Go To Line 5 put the caret elsewhere: \"$(pane_text "$title")\""
# Edit, Delete removes the selection.
xdotool key shift+Home alt+e
sleep 0.5
xdotool key l
sleep 0.5
[ "$(pane_text "$title")" = "$before" ] || fail "Delete left \"$(pane_text "$title")\""

# Print shows the system's print dialog with the prefix's printers;
# Escape leaves it with nothing printed.
xdotool windowactivate --sync "$main"
sleep 0.7
xdotool key ctrl+p
wait_window "Print" >/dev/null
expect_says "Print" "Vorlet Other Printer"
xdotool key Escape
wait_gone "Print"
sleep 1
if [ -e "$printed" ] || [ -e "$printed_other" ]; then fail "Escape in the print dialog printed"; fi

# Closing with unsaved text asks first. Escape, and Alt+F4 on the question
# itself, take the close back: the window and its text stay. The end of
# the session is held up meanwhile. No closes at once. (The keyboard goes
# back to the main window once the print window has gone, but not always
# before the next key.)
xdotool windowactivate --sync "$main"
sleep 0.7
type_text "!"
sleep 0.5
unsaved=$(pane_text "$title")
[[ "$unsaved" == *'!'* ]] || fail "the typed text is not in the pane: \"$unsaved\""
for leave in Escape alt+F4; do
    xdotool key alt+F4
    wait_window "Confirm" >/dev/null
    expect_says "Confirm" "Cancel"
    xdotool key "$leave"
    wait_gone "Confirm"
    kill -0 "$app_pid" 2>/dev/null || fail "$leave on the close question ended the editor"
    [ "$(pane_text "$title")" = "$unsaved" ] || fail "$leave on the close question lost the text"
    xdotool windowactivate --sync "$main"
    sleep 0.7
done
WINEPREFIX=$prefix WINEDEBUG=-all wine wineboot --end-session >/dev/null 2>&1 || true
sleep 1
kill -0 "$app_pid" 2>/dev/null || fail "the end of the session ended the editor with unsaved text"
[ "$(pane_text "$title")" = "$unsaved" ] || fail "the end of the session lost the text"
xdotool windowactivate --sync "$main"
sleep 0.7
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

# A file as the Windows program of old left it: Windows-1252 text under a
# Windows-1252 password ("Grüße").
printf 'Gr\xfc\xdfe\n' >"$work/password1252"
printf 'caf\xe9 au lait\r\nna\xefve' >"$work/plain1252"
cafe=$work/cafe.stx
"$cli" encrypt --password-file "$work/password1252" -o "$cafe" "$work/plain1252"
cp "$cafe" "$work/cafe-as-written.stx"

# Named on the command line, as a double-click in the file manager hands it
# over: the password first. A wrong one is refused and leaves the pane empty.
cp "$exe" "$work/program/vorlet.exe"
"$wine_run" "$prefix" "$work/program/vorlet.exe" "$(windows_path "$cafe")" >"$work/vorlet2.log" 2>&1 &
app_pid=$!
wait_window "Enter Password" 120 >/dev/null
type_text "wrong"
xdotool key Return
wait_window "Error" >/dev/null
expect_says "Error" "Incorrect Password - Please open file again!"
xdotool key Return
wait_gone "Error"
# The editor stays the empty Document1 it started as: not named after the
# file it could not read.
main=$(wait_window "Document1 - Vorlet")
[ -z "$(pane_text "Document1 - Vorlet")" ] || fail "the pane is not empty after a wrong password"
[ -z "$(xdotool search --name "cafe\.stx - Vorlet" 2>/dev/null)" ] || fail "the caption names the file after a wrong password"

# Open with the right password, pasted: the text as the old program wrote it.
xdotool windowactivate --sync "$main"
open_until_prompt "$cafe"
paste_text "Grüße"
xdotool key Return
main=$(wait_window "cafe.stx - Vorlet")
[ "$(pane_text "cafe.stx - Vorlet")" = 'café au lait\nnaïve' ] ||
    fail "the pane shows \"$(pane_text "cafe.stx - Vorlet")\""

# Saved again unchanged (Save writes at once while nothing changed): the
# same file, byte for byte.
inode=$(stat -c %i "$cafe")
xdotool key ctrl+s
wait_replaced "$cafe" "$inode"
cmp "$cafe" "$work/cafe-as-written.stx" || fail "the Windows-1252 file did not save back byte for byte"

# A character Windows-1252 cannot store, pasted: Save (after an edit, Save
# As) asks whether to save as UTF-8, and does. The password pasted is the
# one the file had: it is not a new one, and the file keeps the bytes it
# opened by.
xdotool key ctrl+End
paste_text $'\r\nGrüße ☕'
inode=$(stat -c %i "$cafe")
sleep 0.5
xdotool windowactivate --sync "$main"
sleep 0.7
xdotool key ctrl+s
wait_window "Save As" >/dev/null
type_text "$(windows_path "$cafe")"
xdotool key Return
wait_window "Enter Password" >/dev/null
paste_text "Grüße"
xdotool key Tab Tab
paste_text "Grüße"
xdotool key Return
wait_window "Confirm" >/dev/null
expect_says "Confirm" "that code page cannot store some of the characters"
xdotool key y
wait_replaced "$cafe" "$inode"
"$cli" decrypt --password-file "$work/password1252" -o "$work/plain-utf8" "$cafe" ||
    fail "vorlet-cli cannot decrypt the file saved as UTF-8 under its Windows-1252 password"
printf 'café au lait\r\nnaïve\r\nGrüße ☕' | cmp - "$work/plain-utf8" || fail "the UTF-8 save does not hold the text"

# Printing a document opened from its file: a few lines (the second for the
# font's pitch, the third with a tab), one line long enough to wrap, and
# enough lines for a second page.
{
    printf 'Vorlet print test: Grüße, café\r\n'
    printf 'Columns: iiiiiiii MMMMMMMM\r\n'
    printf 'Tab\tstop\r\n'
    printf 'A long line:'
    for i in $(seq -w 1 40); do printf ' word%s' "$i"; done
    printf '\r\n'
    for i in $(seq -w 1 80); do printf 'Line %s of the printed document\r\n' "$i"; done
    printf 'Last line'
} >"$work/print.txt"
printf 'Druckpass7\n' >"$work/password-print"
"$cli" encrypt --password-file "$work/password-print" -o "$work/print.stx" "$work/print.txt"
open_until_prompt "$work/print.stx"
type_text "Druckpass7"
xdotool key Return
main=$(wait_window "print.stx - Vorlet")

# After Open then New, the password and the text are gone from the editor's
# memory too; searched for as after Save As above, the text as one of its
# whole lines. (The system's text layout copies pieces of a line, split at
# its digits, into memory that it frees without writing over: "of the
# printed document" is sometimes found there, out of the editor's reach.)
# Then the file is opened again, to be printed.
xdotool key ctrl+n
main=$(wait_window "Document[0-9]+ - Vorlet")
expect_memory_holds_none "Open and New" "$(xdotool getwindowname "$main")" "ruckpass7" "Line 42 of the printed document"
xdotool key ctrl+o
wait_window "Confirm" >/dev/null
xdotool key y
wait_window "Open" >/dev/null
type_text "$(windows_path "$work/print.stx")"
xdotool key Return
wait_window "Enter Password" >/dev/null
type_text "Druckpass7"
xdotool key Return
main=$(wait_window "print.stx - Vorlet")

# File, Print: the test's printer chosen in the print dialog (the next in
# its printer list, three fields before "All"), the whole text printed in
# the pane's font, word-wrapped within the default margins of 20 mm, over
# two pages.
xdotool key ctrl+p
wait_window "Print" >/dev/null
xdotool key alt+a shift+Tab shift+Tab shift+Tab Down
sleep 0.5
expect_says "Print" "VORLETTEST:"
xdotool key Return
wait_gone "Print"
wait_printed "$printed"
[ ! -e "$printed_other" ] || fail "the default printer printed, not the one chosen"
expect_printed "$printed.pdf" "$work/print.txt"
printed_boxes "$printed.pdf" >"$work/boxes"
[ "$(grep -c '^page' "$work/boxes")" = 2 ] || fail "the printed document has $(grep -c '^page' "$work/boxes") pages, not 2"
expect_margins "$printed.pdf" 20 20
# The long line on several printed lines, broken between words (the words
# above are whole).
[ "$(awk '$5 ~ /^word[0-9]+$/ { print $2 }' "$work/boxes" | sort -u | wc -l)" -ge 3 ] ||
    fail "the long line was not wrapped"
# The pane's font at its real size: Fixedsys, 12 pixels at 96 DPI, is 9
# points, so the body text is printed between 9 and 11 points.
pdftohtml -xml -i -zoom 1 -stdout "$printed.pdf" >"$work/print.xml" 2>/dev/null
sizes=$(sed -n -E 's/.*<fontspec [^>]*size="([0-9.]+)".*/\1/p' "$work/print.xml" | sort -u | tr '\n' ' ')
[ -n "$sizes" ] && awk -v sizes="$sizes" 'BEGIN { n = split(sizes, s, " "); for (i = 1; i <= n; ++i) if (s[i] < 9 || s[i] > 11) exit 1 }' ||
    fail "the printed text is not between 9 and 11 points: sizes $sizes"
# The pane's Fixedsys is a screen font: the printer's font in its place is
# of fixed pitch too, so that columns stay as on screen.
awk '$5 == "iiiiiiii" { i = $3 - $1 } $5 == "MMMMMMMM" { m = $3 - $1 }
     END { exit !(i > 0 && (i - m < 0.5 && m - i < 0.5)) }' "$work/boxes" ||
    fail "the printed font is not of fixed pitch: $(grep -E 'iiiiiiii|MMMMMMMM' "$work/boxes")"

# Print the selection (lines 2 and 3): only it is printed, its tab as
# spaces up to the eighth column. The dialog keeps the printer chosen.
rm -f "$printed" "$printed.pdf"
xdotool key ctrl+Home Down shift+Down shift+Down ctrl+p
wait_window "Print" >/dev/null
expect_says "Print" "VORLETTEST:"
xdotool key alt+s Return
wait_gone "Print"
wait_printed "$printed"
sed -n '2,3p' "$work/print.txt" >"$work/selection.txt"
expect_printed "$printed.pdf" "$work/selection.txt"
printed_boxes "$printed.pdf" >"$work/boxes"
awk '$5 == "iiiiiiii" { column = ($3 - $1) / 8 } $5 == "Tab" { tab = $1 } $5 == "stop" { stop = $1 }
     END { exit !(column > 0 && stop - tab > 8 * column - 0.5 && stop - tab < 8 * column + 0.5) }' "$work/boxes" ||
    fail "the tab did not print as spaces to the eighth column: $(grep -E 'iiiiiiii|Tab|stop' "$work/boxes")"

# Page Setup (the system's dialog) for the printer chosen: Letter paper (the
# next size after A4) and a left margin of 50 mm; then Print to File: the
# file's name is asked (cancelled, nothing is printed), and the selection
# goes to the file named, not to the printer, on that paper.
xdotool key alt+f
sleep 0.5
xdotool key t
# (Wine titles it "Setup Page".)
setup=$(xdotool getwindowname "$(wait_window "(Page Setup|Setup Page)")")
expect_says "$setup" "Margins"
xdotool key alt+s Down
sleep 0.5
expect_says "$setup" $'ComboBox\tLetter'
xdotool key alt+e ctrl+a
type_text "50"
xdotool key Return
wait_gone "$setup"
rm -f "$printed" "$printed.pdf"
xdotool windowactivate --sync "$main"
sleep 0.7
xdotool key ctrl+p
wait_window "Print" >/dev/null
xdotool key alt+s alt+l Return
wait_window "Print to File" >/dev/null
xdotool key Escape
wait_gone "Print to File"
sleep 1
if [ -e "$printed" ] || [ -n "$(find "$work" -maxdepth 1 -name '*.prn')" ]; then fail "a cancelled Print to File printed"; fi
xdotool windowactivate --sync "$main"
sleep 0.7
xdotool key ctrl+p
wait_window "Print" >/dev/null
xdotool key alt+s alt+l Return
wait_window "Print to File" >/dev/null
type_text "$(windows_path "$work/selection")"
xdotool key Return
wait_gone "Print to File"
wait_printed "$work/selection.prn"
[ ! -e "$printed" ] || fail "Print to File printed on the printer as well"
expect_printed "$work/selection.prn.pdf" "$work/selection.txt"
[ "$(printed_boxes "$work/selection.prn.pdf" | awk '$1 == "page" { print $2 "x" $3 }')" = "612.000000x792.000000" ] ||
    fail "the selection was not printed on Letter paper: $(printed_boxes "$work/selection.prn.pdf" | grep '^page')"
expect_margins "$work/selection.prn.pdf" 50 20

xdotool key alt+F4
for ((i = 0; i < 150; ++i)); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.2
done
kill -0 "$app_pid" 2>/dev/null && fail "vorlet.exe still runs after a close with everything saved"
wait "$app_pid" || fail "vorlet.exe ended with a failure"
app_pid=
echo "end-to-end: every step passed"
