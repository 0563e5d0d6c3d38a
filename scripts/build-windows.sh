#!/usr/bin/env bash
# Cross-builds the Windows programs and their tests into build-windows/
# (Release, Ninja, mingw-w64): build-windows/bin/vorlet-cli.exe and the test
# programs, which ctest runs under Wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$root" -B "$root/build-windows" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" "$@" >/dev/null
cmake --build "$root/build-windows"
