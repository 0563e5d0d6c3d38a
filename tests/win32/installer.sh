#!/usr/bin/env bash
# Vorlet — the Windows installer as an administrator and as a plain user run
# it: under Wine in a fresh prefix of its own, in the X server this script
# runs in (xvfb-run) with a window manager. Each kind of installation is
# silent (/S) and is checked for its files, the .stx association, the Start
# menu entry and the uninstall entry; the installed editor is started by
# opening a .stx file through the association (as a double-click in the file
# manager does) and shows the file after its password; the silent uninstall
# removes all of it.
#   installer.sh VORLET_SETUP VORLET_CLI WINE_RUN WINEPREFIX
set -euo pipefail
setup=$1
cli=$2
wine_run=$3
prefix=$4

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

wine_() { "$wine_run" "$prefix" "$@"; }

# The default value of a registry key, or nothing when the key is missing.
reg_default() {
    wine_ reg query "$1" /ve 2>/dev/null | tr -d '\r' | sed -n 's/^ *(Default) *REG_SZ *//p' || true
}

reg_exists() {
    wine_ reg query "$1" >/dev/null 2>&1
}

# Waits up to 60 s for a path to go: the uninstaller runs from a copy of
# itself in the temporary folder, so the first process ends at once. It
# removes the program's folder last.
wait_path_gone() {
    for ((i = 0; i < 300; ++i)); do
        if [ ! -e "$1" ]; then
            return 0
        fi
        sleep 0.2
    done
    fail "$1 is still there a minute after the uninstaller started"
}

rm -rf "$prefix"
wine_ cmd /c exit >/dev/null 2>&1 || true
openbox >/dev/null 2>&1 &
wm_pid=$!

printf 'Kennwort\n' >"$work/password"
printf 'Opened by a double-click\r\n' >"$work/plain"
"$cli" encrypt --password-file "$work/password" -o "$work/notes.stx" "$work/plain"

# check_installation KIND ROOT_KEY FOLDER START_MENU
check_installation() {
    local kind=$1 root=$2 folder=$3 menu=$4
    for file in vorlet.exe vorlet-cli.exe readme.txt uninstall.exe; do
        [ -f "$folder/$file" ] || fail "$kind: no $file in $folder"
    done
    cmp -s "$folder/vorlet.exe" "$(dirname "$setup")/bin/vorlet.exe" || fail "$kind: the installed vorlet.exe is not the built one"
    [ -f "$menu/Vorlet.lnk" ] || fail "$kind: no Start menu entry in $menu"
    [ "$(reg_default "$root\\Software\\Classes\\.stx")" = "Vorlet.SecureTextFile" ] ||
        fail "$kind: .stx is not registered"
    [ "$(reg_default "$root\\Software\\Classes\\Vorlet.SecureTextFile")" = "Secure Text File" ] ||
        fail "$kind: the file type is not named \"Secure Text File\""
    local command
    command=$(reg_default "$root\\Software\\Classes\\Vorlet.SecureTextFile\\shell\\open\\command")
    [[ "$command" == *'\vorlet.exe" "%1"' ]] || fail "$kind: the open command is \"$command\""
    [[ "$(reg_default "$root\\Software\\Classes\\Vorlet.SecureTextFile\\DefaultIcon")" == *'\vorlet.exe",0' ]] ||
        fail "$kind: the file type has no Vorlet icon"
    reg_exists "$root\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Vorlet" ||
        fail "$kind: no uninstall entry"

    # The installed editor, started by opening the file through the shell.
    # Wine 8 looks up file types only in the machine's classes, not in the
    # user's (Windows merges both), so for a per-user installation the
    # program is started with the file as the association would start it.
    if [ "$root" = HKLM ]; then
        wine_ start /unix "$work/notes.stx" >/dev/null 2>&1 &
    else
        wine_ "$folder/vorlet.exe" "$(printf 'Z:%s' "${work//\//\\}")\\notes.stx" >/dev/null 2>&1 &
    fi
    wait_window "Enter Password" 120 >/dev/null
    xdotool type --delay 15 "Kennwort"
    xdotool key Return
    wait_window "notes.stx - Vorlet" >/dev/null
    xdotool key alt+F4
    for ((i = 0; i < 150; ++i)); do
        xdotool search --onlyvisible --name "^notes.stx - Vorlet\$" >/dev/null 2>&1 || break
        sleep 0.2
    done
}

check_removed() {
    local kind=$1 root=$2 folder=$3 menu=$4
    wait_path_gone "$folder/uninstall.exe"
    wait_path_gone "$folder"
    [ ! -e "$menu/Vorlet.lnk" ] || fail "$kind: the Start menu entry is still there"
    for key in .stx Vorlet.SecureTextFile Applications\\vorlet.exe; do
        ! reg_exists "$root\\Software\\Classes\\$key" || fail "$kind: $key is still registered"
    done
    ! reg_exists "$root\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Vorlet" ||
        fail "$kind: the uninstall entry is still there"
}

drive_c=$prefix/drive_c
user=$(ls "$drive_c/users" | grep -v -x -e Public -e public | head -n 1)

# An administrator (Wine's user is one): Program Files, for every user.
wine_ "$setup" /S || fail "the silent installation failed"
folder="$drive_c/Program Files/Vorlet"
menu="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
check_installation "all users" HKLM "$folder" "$menu"
wine_ "$folder/uninstall.exe" /S || fail "the silent uninstaller failed"
check_removed "all users" HKLM "$folder" "$menu"

# Per user, as someone without administrator rights installs.
wine_ "$setup" /S /CurrentUser || fail "the silent installation for the current user failed"
folder="$drive_c/users/$user/AppData/Local/Programs/Vorlet"
menu="$drive_c/users/$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
check_installation "current user" HKCU "$folder" "$menu"
[ ! -e "$drive_c/Program Files/Vorlet" ] || fail "current user: installed to Program Files"
wine_ "$folder/uninstall.exe" /S /CurrentUser || fail "the silent uninstaller failed for the current user"
check_removed "current user" HKCU "$folder" "$menu"

echo "installer: every step passed"
