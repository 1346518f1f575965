#!/usr/bin/env bash
# Brings a fresh Debian 12 machine up to a built tree; a second run only re-checks.
# Callable or sourceable: it works from wherever it lives, not from the caller's directory.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

packages=(
    build-essential cmake g++ qt6-base-dev qt6-svg-dev libgl-dev zlib1g-dev
    qt6-wayland qt6-translations-l10n
    libgtest-dev googletest libbenchmark-dev
    fonts-ipafont-gothic fonts-ipafont-mincho
    xvfb xauth x11-utils imagemagick xdotool xclip
    desktop-file-utils appstream xdg-utils libglib2.0-bin gtk-update-icon-cache man-db dpkg-dev file
)
# clang, for the fuzz targets only, is installed by fuzz/run.sh when it is first run.
# The desktops the end-to-end tests run the program on: a window manager, and a clipboard
# manager on a message bus of its own, with libXdamage, through which the tests watch the
# screen being drawn on; and a Wayland compositor with a screenshot tool, the clipboard's
# command-line tools and a virtual keyboard. Their recommendations would bring a colour
# daemon and more that no test needs.
desktop_packages=(openbox xfce4-settings dbus-daemon python3 libxdamage1 sway grim wl-clipboard wtype)

source "$root/scripts/packages.sh"
install_missing "${packages[@]}"
install_missing --no-install-recommends "${desktop_packages[@]}"

# Configuring again would throw away a build type or options the user chose by hand.
if [[ ! -f "$root/build/CMakeCache.txt" ]]; then
    cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release
fi
cmake --build "$root/build" -j"$(nproc)"
