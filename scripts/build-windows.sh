#!/usr/bin/env bash
# Cross-builds the Windows programs and their tests into build-windows/
# (Release, Ninja, mingw-w64): build-windows/bin/vorlet-cli.exe and the test
# programs, which ctest runs under Wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
(cd "$root" && cmake --preset windows "$@" >/dev/null)
cmake --build "$root/build-windows"
