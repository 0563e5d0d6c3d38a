#!/usr/bin/env bash
# Builds the fuzz target of the secure text file reader with libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer (clang), and runs it.
#   scripts/fuzz.sh [SECONDS]    run for SECONDS (default 180)
# The corpus grows in fuzz-build/corpus and is reused by the next run; a
# crashing input is left in fuzz-build/ as crash-*.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-180}
out="$root/fuzz-build"
mkdir -p "$out/corpus" "$out/obj"

sanitize=(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
flags=(-std=c++20 -O2 -g -I"$root")
# The ciphers run under the sanitizers but without coverage feedback: their
# comparisons do not depend on the file's structure, and tracing them would
# cut the rate of inputs tenfold. The reader and the target get both.
objects=()
for src in "$root"/crypto/*.cpp; do
    obj="$out/obj/$(basename "$src" .cpp).o"
    clang++ "${flags[@]}" "${sanitize[@]}" -c "$src" -o "$obj"
    objects+=("$obj")
done
clang++ "${flags[@]}" "${sanitize[@]}" -fsanitize=fuzzer \
    "$root"/stx/*.cpp "$root/fuzz/fuzz_reader.cpp" "${objects[@]}" \
    -o "$out/fuzz_reader" -pthread

# A few seeds: an empty file, a short one, and bodies behind the right check block.
printf '\x00' >"$out/corpus/seed-empty"
printf '\x00%031d' 0 >"$out/corpus/seed-31-bytes"
printf '\x01Hello, world!\r\n' >"$out/corpus/seed-body"
printf '\x03repeated body ' >"$out/corpus/seed-long-body"

cd "$out"
exec ./fuzz_reader -max_total_time="$seconds" -print_final_stats=1 -rss_limit_mb=1024 corpus
