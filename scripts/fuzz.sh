#!/usr/bin/env bash
# Builds the fuzz targets with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer (clang), and runs one of them.
#   scripts/fuzz.sh [TARGET] [SECONDS]
# TARGET is one of
#   reader  whole files through the editor's reader, keyed for every input
#   body    the body after the check block, keyed once per run
#   tail    the four components' CBC and its final partial block, keyed once
#   text    the editor's decoding of a body: UTF-8, invalid UTF-8, Windows-1252
# (default reader); SECONDS defaults to 180. Each target's corpus starts from
# fuzz/corpus/TARGET (checked in) and grows in fuzz-build/corpus-TARGET,
# which the next run reuses; a crashing input is left in fuzz-build/ as
# crash-*. Only TARGET is built.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
target=${1:-reader}
seconds=${2:-180}
case "$target" in
reader | body | tail | text) ;;
*)
    echo "fuzz.sh: unknown target \"$target\" (reader, body, tail or text)" >&2
    exit 2
    ;;
esac
out="$root/fuzz-build"
mkdir -p "$out/corpus-$target" "$out/obj"

sanitize=(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
flags=(-std=c++20 -O2 -g -I"$root")
# Compiles sources into objects (reused while a source is unchanged).
compile() { # coverage? sources...
    local coverage=$1
    shift
    local src obj
    for src in "$@"; do
        obj="$out/obj/$(basename "$(dirname "$src")")-$(basename "$src" .cpp)$coverage.o"
        if [ ! -f "$obj" ] || [ "$src" -nt "$obj" ] || [ -n "$(find "$root/crypto" "$root/stx" "$root/editor" -name '*.h' -newer "$obj" -print -quit)" ]; then
            if [ "$coverage" = "-cov" ]; then
                clang++ "${flags[@]}" "${sanitize[@]}" -fsanitize=fuzzer-no-link -c "$src" -o "$obj"
            else
                clang++ "${flags[@]}" "${sanitize[@]}" -c "$src" -o "$obj"
            fi
        fi
        objects+=("$obj")
    done
}
objects=()
stx_sources=()
for src in "$root"/stx/*.cpp; do
    case "$src" in *_win32.cpp | */wovencascade.cpp) continue ;; esac
    stx_sources+=("$src")
done
# The woven encryption is one straight-line step of some 2000 instructions:
# under the sanitizers clang takes many minutes over it, so it is built
# without them (its output is still checked: the body target encrypts every
# text back to its body).
woven="$out/obj/stx-wovencascade-plain.o"
if [ ! -f "$woven" ] || [ "$root/stx/wovencascade.cpp" -nt "$woven" ]; then
    clang++ "${flags[@]}" -c "$root/stx/wovencascade.cpp" -o "$woven"
fi
case "$target" in
tail)
    # The components are what is fuzzed: coverage feedback on them.
    compile -cov "$root"/crypto/*.cpp
    ;;
text)
    compile "" "$root"/crypto/*.cpp
    compile -cov "${stx_sources[@]}" "$root/editor/documenttext.cpp"
    ;;
*)
    # The ciphers run under the sanitizers but without coverage feedback:
    # their comparisons do not depend on the file's structure, and tracing
    # them would cut the rate of inputs tenfold. The reader and the target
    # get both.
    compile "" "$root"/crypto/*.cpp
    compile -cov "${stx_sources[@]}"
    ;;
esac
case "$target" in reader | body | text) objects+=("$woven") ;; esac
clang++ "${flags[@]}" "${sanitize[@]}" -fsanitize=fuzzer "$root/fuzz/fuzz_$target.cpp" "${objects[@]}" \
    -o "$out/fuzz_$target" -pthread

cd "$out"
exec "./fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 -rss_limit_mb=1024 \
    "corpus-$target" "$root/fuzz/corpus/$target"
