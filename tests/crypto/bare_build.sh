#!/usr/bin/env bash
# Builds bare_main.cpp against the core with nothing but the bare compiler
# line that programs outside the project use, and runs it:
#   bare_build.sh native  ROOT WORKDIR
#   bare_build.sh windows ROOT WORKDIR WINE-PREFIX   (the program runs under Wine)
# Exit status 77 when the Windows cross compiler is not installed.
set -euo pipefail
mode=$1
root=$2
work=$3
mkdir -p "$work"
cd "$work"
printf 'abc' >abc.txt
cp "$root/tests/crypto/bare_main.cpp" main.cpp
case $mode in
native)
    (cd "$root" && g++ -std=c++20 -I. crypto/*.cpp integrity/md5validator.cpp "$work/main.cpp" -o "$work/prog")
    ./prog abc.txt
    ;;
windows)
    cross=x86_64-w64-mingw32-g++-posix
    if ! command -v "$cross" >/dev/null; then
        echo "no $cross: skipped"
        exit 77
    fi
    (cd "$root" && "$cross" -std=c++20 -static -I"$root" crypto/*.cpp integrity/md5validator.cpp \
        "$work/main.cpp" -o "$work/prog.exe")
    "$root/scripts/wine-run.sh" "$4" ./prog.exe abc.txt
    ;;
*)
    echo "unknown mode $mode" >&2
    exit 2
    ;;
esac
