#!/usr/bin/env bash
# Builds the Debian package of a release build and checks it: lintian finds
# no errors, it holds what it should, its dependencies were computed from
# the programs, and the programs unpacked into a scratch root (dpkg -x) run
# there: `vorlet --version`, and a vorlet-cli round trip.
#   scripts/check-package.sh [BUILD-FOLDER]     (default build/)
# The test command runs it as the CTest test "package".
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)

version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
arch=$(dpkg --print-architecture)
deb="$build/package/vorlet_${version}_${arch}.deb"
rm -f "$deb"
(cd "$build" && cpack -G DEB --config CPackConfig.cmake >/dev/null)
[ -f "$deb" ] || { echo "check-package: no $deb" >&2; exit 1; }
echo "check-package: built $deb"

# Errors fail; warnings are shown. lintian runs as root only when told to.
lintian_root=()
if [ "$(id -u)" -eq 0 ]; then lintian_root=(--allow-root); fi
lintian "${lintian_root[@]}" --fail-on error --tag-display-limit 0 "$deb"

failed=0
fail() { echo "check-package: $*" >&2; failed=1; }

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for path in ./usr/bin/vorlet ./usr/bin/vorlet-cli \
    ./usr/share/applications/vorlet.desktop ./usr/share/mime/packages/vorlet.xml \
    ./usr/share/icons/hicolor/scalable/apps/vorlet.svg ./usr/share/icons/hicolor/48x48/apps/vorlet.png \
    ./usr/share/man/man1/vorlet.1.gz ./usr/share/man/man1/vorlet-cli.1.gz \
    ./usr/share/bash-completion/completions/vorlet-cli \
    ./usr/share/doc/vorlet/copyright ./usr/share/doc/vorlet/changelog.gz; do
    grep -qxF "$path" <<<"$contents" || fail "$path is not in the package"
done

depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6 libqt6widgets6; do
    grep -q "\b$library\b" <<<"$depends" || fail "Depends lacks $library: $depends"
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
dpkg -x "$deb" "$scratch/root"
bin="$scratch/root/usr/bin"
version_text=$("$bin/vorlet" --version)
[[ $version_text == Vorlet\ * ]] || fail "vorlet --version said: $version_text"
printf 'the text\r\nof a round trip\n' >"$scratch/plain"
printf 'package check\n' >"$scratch/pw"
"$bin/vorlet-cli" encrypt --quiet --password-file "$scratch/pw" -o "$scratch/doc.stx" "$scratch/plain"
"$bin/vorlet-cli" check --quiet --password-file "$scratch/pw" "$scratch/doc.stx"
"$bin/vorlet-cli" decrypt --quiet --password-file "$scratch/pw" -o "$scratch/back" "$scratch/doc.stx"
cmp "$scratch/plain" "$scratch/back" || fail "the round trip gave other bytes"
[ "$(stat -c %s "$scratch/doc.stx")" -eq $(($(stat -c %s "$scratch/plain") + 32)) ] ||
    fail "the encrypted file is not 32 bytes longer than its text"

if [ "$failed" -ne 0 ]; then exit 1; fi
echo "check-package: $(basename "$deb") passed (Depends: $depends)"
