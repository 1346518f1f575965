#!/usr/bin/env bash
# Opens an icon named on the command line with the real program on a virtual X server
# without a window manager, as a file manager would: the settings start in picture view,
# yet the main window comes up in icon view with the icon's page, the second of the sample
# folder's icons, and the icon's caption red. A second start with its neighbour two cells on
# changes nothing on the screen but which caption is red.
#
#   open_file.sh PIXOLO SAMPLES_TOOL [SCREENSHOT]
# SCREENSHOT is where the first start's main window is kept, e2e-open-file.png in the
# current directory (the build tree, under ctest) unless given.
set -euo pipefail

readonly screen=1024x768

pixolo="$(realpath "$1")" samples_tool="$(realpath "$2")"
screenshot="$(realpath -m "${3:-e2e-open-file.png}")"
work="$(realpath "$(mktemp -d -t pixolo-e2e.XXXXXX)")"
readonly pixolo samples_tool screenshot work
readonly name=e2e/open_file
# shellcheck source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
require xdotool xprop import convert
start_x_server "$screen"
# shellcheck source=layout.sh
source "$(dirname "${BASH_SOURCE[0]}")/layout.sh"

# The share of pure red among the pixels of a box of a screenshot; the client area begins
# `client_top` pixels down the window, under the menu bar.
red_share() {
    local x y width height
    read -r x y width height <<<"$2"
    convert "$1" -crop "${width}x${height}+${x}+$((y + client_top))" +repage -fill black +opaque '#FF0000' \
        -fill white -opaque '#FF0000' -format '%[fx:mean]' info:
}
# How many colours a box of a screenshot holds: 1 for an empty icon cell.
colours_in() {
    local x y width height
    read -r x y width height <<<"$2"
    convert "$1" -crop "${width}x${height}+${x}+$((y + client_top))" +repage -format '%k' info:
}

# The page of a start, drawn: its cells' icons come from the drawing workers in the event
# loop's later turns. The red caption of CELL shows where the client area begins; the ten
# icons of the page stand in the cells below it.
page_drawn() {
    local cell="$1" red_width red_height red_x red_y caption_top i
    import -window root "$work/now.png"
    read -r red_width red_height red_x red_y <<<"$(convert "$work/now.png" -crop 640x400+0+0 +repage \
        -fill black +opaque '#FF0000' -fill white -opaque '#FF0000' -format '%@' info: 2>/dev/null | tr 'x+' '  ')"
    ((red_width > 0 && red_height > 0)) || return 1
    read -r _ caption_top _ _ <<<"$(icon_caption_box "$cell")"
    client_top=$((red_y - caption_top))
    for ((i = 0; i < 10; ++i)); do
        (($(colours_in "$work/now.png" "$(icon_box "$i")") > 1)) || return 1
    done
}

# Starts the program on a file whose icon is in CELL, keeps the main window's picture and
# ends the program.
open_and_shoot() {
    "$pixolo" "$1" &
    program=$!
    eventually shown "Pixolo .*" || fail "no main window for $1"
    main="$(visible_window "Pixolo .*")"
    [[ "$(xprop -id "$main" _NET_WM_NAME)" == '_NET_WM_NAME(UTF8_STRING) = "Pixolo (icon)"' ]] ||
        fail "$1 did not open icon view: $(xprop -id "$main" _NET_WM_NAME)"
    eventually gone "Form1" || fail "the splash stayed"
    eventually page_drawn "$3" || fail "the page of $1 was not drawn with its icons and a red caption"
    convert "$work/now.png" -crop 640x400+0+0 +repage "$2"
    kill "$program"
    wait "$program" 2>/dev/null || true
    program=""
    eventually gone "Pixolo .*" || fail "the program stayed"
}

"$samples_tool" "$work/samples" || fail "the samples tool failed"
icons=("$work"/samples/*.ICO)
(( ${#icons[@]} == 50 )) || fail "the samples hold ${#icons[@]} icons, not 50"
# The settings start in picture view; they are read where the program starts.
printf 'PBRUSH\r\nICONEDIT\r\n4000\r\nBMP\r\n2\r\n \r\n' >"$work/pixolo.ini"
cd "$work"

# ICON42 is the 42nd icon: on the second page, in cell 1; ICON44 in cell 3.
open_and_shoot samples/ICON42.ICO "$work/first.png" 1
open_and_shoot samples/ICON44.ICO "$work/second.png" 3

# The two pictures differ in the two captions only, and where they do shows where the
# client area begins.
read -r width height x y <<<"$(convert "$work/first.png" "$work/second.png" -compose difference -composite \
    -threshold 0 -format '%@' info: | tr 'x+' '  ')"
# A caption's first column of pixels is its left neighbour's last, which either may cover.
read -r left1 top1 _ height1 <<<"$(icon_caption_box 1)"
read -r left3 _ width3 _ <<<"$(icon_caption_box 3)"
right=$((x + width)) right3=$((left3 + width3))
(( x >= left1 - 1 && x <= left1 && right >= right3 - 1 && right <= right3 && height == height1 )) ||
    fail "the starts differ in ${width}x$height at $x,$y, not in the captions of cells 1 and 3"
client_top=$((y - top1))
(( client_top > 0 && client_top < 60 )) || fail "the captions stand $y pixels down the window"

awk -v a="$(red_share "$work/first.png" "$(icon_caption_box 1)")" -v b="$(red_share "$work/first.png" "$(icon_caption_box 3)")" \
    'BEGIN { exit !(a > 0.5 && b == 0) }' || fail "cell 1's caption is not the red one"
awk -v a="$(red_share "$work/second.png" "$(icon_caption_box 3)")" 'BEGIN { exit !(a > 0.5) }' ||
    fail "the second start did not select cell 3"
# The second page of 50 icons: ten shown, thirty cells empty.
for ((i = 0; i < 40; ++i)); do
    colours="$(colours_in "$work/first.png" "$(icon_box "$i")")"
    if ((i < 10)); then ((colours > 1)) || fail "icon cell $i is empty"; else ((colours == 1)) || fail "icon cell $i is not empty"; fi
done
cp "$work/first.png" "$screenshot"
echo "e2e/open_file: icon view, the second page, the file's cell selected; main window: $screenshot"
