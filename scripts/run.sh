#!/usr/bin/env bash
# Sets up the machine, builds everything and starts the editor.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
if [ -x "$root/build/bin/vorlet" ]; then
    exec "$root/build/bin/vorlet" "$@"
fi
echo "run: everything is built; the editor is not part of this build yet."
