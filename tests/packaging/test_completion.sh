#!/usr/bin/env bash
# Vorlet tests: vorlet-cli's bash completion, run as bash runs it for a
# command line typed so far, in a folder of a few files.
#   test_completion.sh COMPLETION-FILE
# SPDX-License-Identifier: MIT
set -uo pipefail
completion=$1
# shellcheck source=/dev/null
source "$completion"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
mkdir folder
touch notes.stx plain.txt 'with space.stx'

failures=0
# check "WORDS TYPED" "EXPECTED COMPLETIONS" (sorted, one space between):
# the words of the line, the last one being completed (empty after a
# trailing space).
check()
{
    local line=$1 expected=$2
    read -r -a COMP_WORDS <<<"$line"
    [[ $line == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _vorlet_cli
    local got
    got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd' ')
    if [[ $got != "$expected" ]]; then
        echo "FAIL: '$line' gave '$got', expected '$expected'"
        failures=$((failures + 1))
    fi
}

check "vorlet-cli " "--help --version check decrypt digest encrypt"
check "vorlet-cli de" "decrypt"
check "vorlet-cli encrypt --pa" "--password-fd --password-file"
check "vorlet-cli encrypt --n" "--no-verify"
check "vorlet-cli decrypt --n" ""
check "vorlet-cli digest -" "--help --quiet -q"
# Inputs that must be Secure Text Files: those (and folders to walk into).
check "vorlet-cli decrypt " "folder notes.stx with space.stx"
check "vorlet-cli check --password-file pw " "folder notes.stx with space.stx"
check "vorlet-cli decrypt w" "with space.stx"
# Any file elsewhere.
check "vorlet-cli encrypt " "folder notes.stx plain.txt with space.stx"
check "vorlet-cli decrypt -o " "folder notes.stx plain.txt with space.stx"
check "vorlet-cli check --password-file p" "plain.txt"
check "vorlet-cli decrypt --password-file = p" "plain.txt"
check "vorlet-cli digest -- -" ""
check "vorlet-cli check --password-fd " ""

if ((failures > 0)); then
    echo "test_completion: $failures failed"
    exit 1
fi
echo "test_completion: all passed"
