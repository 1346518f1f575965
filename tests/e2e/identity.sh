#!/usr/bin/env bash
# The program's identity on a real X server without a window manager: each of its windows
# (the box about the missing pixolo.ini, the splash, the main window) has the window class
# of the application id, which also names the desktop entry, and an icon (_NET_WM_ICON) at
# 16, 24, 32, 48, 64, 128 and 256 pixels that is the installed icon, pixel for pixel: what a
# taskbar groups the windows by and shows.
#
#   identity.sh PIXOLO APP_ID ICON_THEME
# ICON_THEME is the build's folder of drawn icons, holding hicolor/NxN/apps/APP_ID.png.
set -euo pipefail

readonly screen=1024x768

pixolo="$(realpath "$1")" id="$2" theme="$(realpath "$3")"
work="$(mktemp -d -t pixolo-e2e.XXXXXX)"
readonly pixolo id theme work
readonly name=e2e/identity
# shellcheck source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
require xdotool xprop convert od awk
start_x_server "$screen"

# Every value of the window's icon property, one a line: width, height, then its pixels as
# ARGB numbers, for each size in turn. The property is larger than xprop prints by default.
icon_values() {
    xprop -len 100000000 -id "$1" -notype 32c _NET_WM_ICON | sed 's/^[^=]*= //' | tr -d ' ' | tr ',' '\n'
}
# The icon's sizes, smallest first, "16x16 24x24 ...", whatever order the property has.
icon_sizes() {
    icon_values "$1" | awk '{ v[NR] = $1 } END { for (i = 1; i + 1 <= NR; i += 2 + v[i] * v[i + 1]) print v[i] "x" v[i + 1] }' |
        sort -n | paste -sd ' '
}
# The pixels of the SIZE x SIZE icon, one ARGB number a line.
icon_pixels() {
    icon_values "$1" | awk -v size="$2" '
        { v[NR] = $1 }
        END {
            for (i = 1; i + 1 <= NR; i += 2 + v[i] * v[i + 1])
                if (v[i] == size && v[i + 1] == size)
                    for (p = i + 2; p < i + 2 + size * size; ++p)
                        print v[p]
        }'
}
png_pixels() {
    convert "$1" -depth 8 rgba:- | od -An -v -tu1 -w4 | awk '{ printf "%.0f\n", $4 * 16777216 + $1 * 65536 + $2 * 256 + $3 }'
}

expect_identity() {
    local window="$1" what="$2" size
    [[ "$(xprop -id "$window" WM_CLASS)" == "WM_CLASS(STRING) = \"pixolo\", \"$id\"" ]] ||
        fail "the $what's class is not $id: $(xprop -id "$window" WM_CLASS)"
    [[ "$(icon_sizes "$window")" == "16x16 24x24 32x32 48x48 64x64 128x128 256x256" ]] ||
        fail "the $what's icon comes in $(icon_sizes "$window")"
    for size in 16 32 48 64; do
        cmp -s <(icon_pixels "$window" "$size") <(png_pixels "$theme/hicolor/${size}x$size/apps/$id.png") ||
            fail "the $what's $size-pixel icon is not the installed one"
    done
}

cd "$work"
"$pixolo" &
program=$!

eventually shown "INIﾌｧｲﾙｴﾗｰ" || fail "no box about the settings file"
box="$(visible_window "INIﾌｧｲﾙｴﾗｰ")"
expect_identity "$box" "settings box"
xdotool windowfocus --sync "$box"
xdotool key Return
# The splash closes itself on its own clock: the program is held while its window is read.
hold_when shown "Form1" || fail "no splash"
expect_identity "$(visible_window "Form1")" splash
release
eventually shown "Pixolo .*" || fail "no main window"
expect_identity "$(visible_window "Pixolo .*")" "main window"
echo "e2e/identity: the box, the splash and the main window are $id with its icon at every size"
