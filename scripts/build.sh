#!/usr/bin/env bash
# Configures and builds Vorlet into build/ (the release preset: Release, Ninja).
# Arguments go to the configure step, e.g. -DVORLET_WERROR=ON.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
cmake --preset release "$@" >/dev/null
cmake --build --preset release
