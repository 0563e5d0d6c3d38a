#!/usr/bin/env bash
# Checks the C++ sources the repository tracks against .clang-format.
#   scripts/check-format.sh          list each file that differs with the number
#                                    of its lines that formatting would change;
#                                    fails if there is any
#   scripts/check-format.sh --fix    format those files in place (the build's
#                                    `format` target runs this)
# CLANG_FORMAT names the program (default clang-format).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
clang_format=${CLANG_FORMAT:-clang-format}
cd "$root"

mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
    "$clang_format" -i --style=file -- "${files[@]}"
    exit 0
fi

total=0
unformatted=0
for f in "${files[@]}"; do
    # The lines of the file that formatting would replace.
    n=$("$clang_format" --style=file -- "$f" | diff -- "$f" - | grep -c '^<' || true)
    if [ "$n" -gt 0 ]; then
        echo "$f: $n lines"
        total=$((total + n))
        unformatted=$((unformatted + 1))
    fi
done
if [ "$unformatted" -gt 0 ]; then
    echo "check-format: $unformatted of ${#files[@]} files unformatted, $total lines would change" >&2
    exit 1
fi
echo "check-format: all ${#files[@]} files formatted"
