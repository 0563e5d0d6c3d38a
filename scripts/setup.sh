#!/usr/bin/env bash
# Installs what building and testing Vorlet needs on a Debian 12 machine.
# Skips what is already there, so a second run is quick.
set -euo pipefail

packages=(
    build-essential g++ clang clang-format cmake ninja-build pkg-config
    libgtest-dev libgmock-dev libbenchmark-dev
    libcrypto++-dev libssl-dev nettle-dev libgcrypt20-dev
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev
    xvfb xauth libx11-dev fonts-dejavu-core
    g++-mingw-w64-x86-64-posix wine wine64 googletest
    librsvg2-bin icoutils fonts-wine xdotool openbox xclip nsis
    shared-mime-info desktop-file-utils xdg-utils libfile-mimeinfo-perl poppler-utils ghostscript
    gdb
    lintian dpkg-dev file
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if ((${#missing[@]})); then
    echo "setup: installing ${missing[*]}"
    sudo_cmd=()
    if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
    export DEBIAN_FRONTEND=noninteractive
    "${sudo_cmd[@]}" apt-get update -qq
    "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
