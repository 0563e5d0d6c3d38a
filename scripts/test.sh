#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test: the Windows
# build's tests under Wine, the release build's tests (the editor's under
# Xvfb where they need a real X server, vorlet-cli's for the Linux and the
# Windows program, the Windows editor's end to end under Wine), then the
# core's tests again built with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)

"$root/scripts/setup.sh"
"$root/scripts/build-windows.sh"
(cd "$root/build-windows" && ctest --output-on-failure -j "$jobs" --timeout 900)

"$root/scripts/build.sh" -DVORLET_WINDOWS_CLI="$root/build-windows/bin/vorlet-cli.exe" \
    -DVORLET_WINDOWS_EDITOR="$root/build-windows/bin/vorlet.exe" \
    -DVORLET_WINDOWS_INSTALLER="$root/build-windows/vorlet-setup.exe"
(cd "$root/build" && ctest --output-on-failure -j "$jobs" --timeout 900)

cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVORLET_SANITIZE=ON -DVORLET_BUILD_APP=OFF -DVORLET_BUILD_BENCH=OFF >/dev/null
cmake --build "$root/build-asan"
(cd "$root/build-asan" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --output-on-failure -j "$jobs" --timeout 1800 -L core)
echo "test: all tests passed"
