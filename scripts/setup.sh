#!/usr/bin/env bash
# Installs what building and testing Vorlet needs on a Debian 12 machine,
# and unpacks the Debian source packages that the Windows build compiles
# (Scintilla from scite, zxcvbn-c) into .cache/debian-sources/ (ignored by
# git). Skips what is already there, so a second run is quick.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

packages=(
    build-essential g++ clang clang-format cmake ninja-build pkg-config
    libgtest-dev libgmock-dev libbenchmark-dev
    libcrypto++-dev libssl-dev nettle-dev libgcrypt20-dev
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev
    xvfb xauth libx11-dev fonts-dejavu-core
    g++-mingw-w64-x86-64-posix wine wine64 googletest dpkg-dev libzxcvbn-dev
    librsvg2-bin icoutils fonts-wine xdotool openbox xclip nsis
    shared-mime-info desktop-file-utils xdg-utils libfile-mimeinfo-perl poppler-utils ghostscript
    gdb
    lintian dpkg-dev file
)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if ((${#missing[@]})); then
    echo "setup: installing ${missing[*]}"
    "${sudo_cmd[@]}" apt-get update -qq
    "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Source packages for the Windows build, unpacked once each into
# .cache/debian-sources/NAME/, with NAME.unpacked naming the tree. The
# Windows programs need scite (Scintilla, the editing pane); zxcvbn-c is for
# a library that no part uses yet, so where the archive does not serve its
# source the setup says so and goes on (and tries again next time).
sources=$root/.cache/debian-sources
source_packages=(scite zxcvbn-c)
optional_sources=(zxcvbn-c)
wanted=()
for p in "${source_packages[@]}"; do
    if [ ! -f "$sources/$p.unpacked" ]; then wanted+=("$p"); fi
done

unpack_sources() {
    # apt-get source needs a deb-src entry. Where the machine has none, each
    # Debian archive entry it has gets a deb-src twin: deb822 stanzas
    # (sources.list.d/*.sources) and one-line entries (sources.list) alike. An
    # entry is Debian's when it is signed with Debian's archive keyring or its
    # path is the archive's (/debian, /debian-security).
    if ! apt-cache showsrc "${wanted[0]}" 2>/dev/null | grep -q '^Package:'; then
        twin=/etc/apt/sources.list.d/vorlet-deb-src.sources
        entries=$(
            for f in /etc/apt/sources.list.d/*.sources; do
                [ -f "$f" ] || continue
                awk 'BEGIN { RS = ""; ORS = "\n\n" }
                     /(^|\n)Types:[^\n]*(^|[ \t])deb([ \t]|\n|$)/ &&
                     (/debian-archive-keyring/ || /URIs:[^\n]*\/debian(-security)?\/?([ \t]|\n|$)/) &&
                     !/(^|\n)Enabled:[ \t]*no/ {
                         sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src")
                         sub(/^\n/, "")
                         print
                     }' "$f"
            done
            if [ -f /etc/apt/sources.list ]; then
                # "deb [OPTIONS] URI SUITE COMPONENT..." as "OPTIONS|URI SUITE COMPONENT...".
                sed -n -E 's#^[[:space:]]*deb[[:space:]]+(\[([^]]*)\][[:space:]]+)?([a-z]+://[^[:space:]]*/debian(-security)?/?[[:space:]].*)$#\2|\3#p' \
                    /etc/apt/sources.list | awk -F'|' '{
                        n = split($2, f, " ")
                        print "Types: deb-src\nURIs: " f[1] "\nSuites: " f[2]
                        printf "Components:"
                        for (i = 3; i <= n; ++i) printf " %s", f[i]
                        print ""
                        if (match($1, /signed-by=[^ ]*/))
                            print "Signed-By: " substr($1, RSTART + 10, RLENGTH - 10)
                        print ""
                    }'
            fi
        )
        if [ -z "$entries" ]; then
            echo "setup: no Debian archive entry to derive a deb-src entry from" >&2
            return 1
        fi
        echo "setup: adding deb-src entries ($twin)"
        printf '%s\n' "$entries" | "${sudo_cmd[@]}" tee "$twin" >/dev/null
        "${sudo_cmd[@]}" apt-get update -qq
    fi

    mkdir -p "$sources"
    for p in "${wanted[@]}"; do
        echo "setup: unpacking the source package $p"
        # A fresh folder each time, so an interrupted run leaves nothing half done.
        rm -rf "${sources:?}/$p" "$sources/$p.unpacked"
        mkdir -p "$sources/$p"
        if ! (cd "$sources/$p" && apt-get source -qq "$p" >"$sources/$p.log" 2>&1); then
            echo "setup: apt-get source $p failed:" >&2
            grep -E '^(E|Err):' "$sources/$p.log" >&2 || true
            rm -rf "${sources:?}/$p"
            [[ " ${optional_sources[*]} " == *" $p "* ]] || return 1
            echo "setup: going on without $p" >&2
            continue
        fi
        # The unpacked tree is the one folder beside the downloaded files.
        tree=$(find "$sources/$p" -mindepth 1 -maxdepth 1 -type d | head -n 1)
        [ -n "$tree" ] || {
            echo "setup: apt-get source $p unpacked nothing" >&2
            return 1
        }
        basename "$tree" >"$sources/$p.unpacked"
    done
}
if ((${#wanted[@]})); then
    unpack_sources
fi
