#!/usr/bin/env bash
# Sets up the machine, checks the sources' format, builds everything and
# runs every test: the Windows build's tests under Wine, the release
# build's tests (the editor's under Xvfb where they need a real X server,
# vorlet-cli's for the Linux and the Windows program, the Windows editor's
# end to end under Wine, and the Debian package: built, checked with
# lintian and run from a scratch root, scripts/check-package.sh), then the
# core's tests again built with AddressSanitizer and
# UndefinedBehaviorSanitizer.
# Every build here treats warnings as errors.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
cd "$root"

"$root/scripts/setup.sh"
# The sources follow .clang-format: an unformatted file fails the run.
"$root/scripts/check-format.sh"
"$root/scripts/build-windows.sh" -DVORLET_WERROR=ON
ctest --preset windows -j "$jobs"

"$root/scripts/build.sh" -DVORLET_WERROR=ON -DVORLET_WINDOWS_CLI="$root/build-windows/bin/vorlet-cli.exe" \
    -DVORLET_WINDOWS_EDITOR="$root/build-windows/bin/vorlet.exe" \
    -DVORLET_WINDOWS_INSTALLER="$root/build-windows/vorlet-setup.exe"
ctest --preset release -j "$jobs"

cmake --preset asan -DVORLET_WERROR=ON >/dev/null
cmake --build --preset asan
ctest --preset asan -j "$jobs"
echo "test: all tests passed"
