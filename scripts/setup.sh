#!/usr/bin/env bash
# Brings a fresh Debian 12 machine up to a built tree; a second run only re-checks.
# Callable or sourceable: it works from wherever it lives, not from the caller's directory.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

packages=(
    build-essential cmake g++ qt6-base-dev libgl-dev
    libgtest-dev googletest libbenchmark-dev
    fonts-ipafont-gothic fonts-ipafont-mincho
    xvfb xauth x11-utils imagemagick xdotool xclip
)

missing=()
for pkg in "${packages[@]}"; do
    if [[ "$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)" != "install ok installed" ]]; then
        missing+=("$pkg")
    fi
done

if ((${#missing[@]})); then
    as_root=()
    ((EUID == 0)) || as_root=(sudo)
    echo "setup: installing ${missing[*]}"
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
fi

# Configuring again would throw away a build type or options the user chose by hand.
if [[ ! -f "$root/build/CMakeCache.txt" ]]; then
    cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release
fi
cmake --build "$root/build" -j"$(nproc)"
