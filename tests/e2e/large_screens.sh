#!/usr/bin/env bash
# Starts the real program beside the samples' banner on two large virtual screens without a
# window manager: at QT_SCALE_FACTOR=2 on a 2048 x 1536 screen, where the main window takes
# twice its pixels each way, and at its own size on a 3840 x 2160 screen. Each time the
# slide show covers the whole screen, asks for the full-screen state, runs its grey strip
# across the top and shows the banner in the middle of the area below.
#
#   large_screens.sh PIXOLO SAMPLES_TOOL [SHOTS]
# The screens during the shows are kept in SHOTS (the current directory unless given) as
# e2e-scale-2.png and e2e-slide-show-3840.png.
set -euo pipefail

pixolo="$(realpath "$1")"
samples_tool="$(realpath "$2")"
shots="$(realpath -m "${3:-.}")"
work="$(mktemp -d -t pixolo-e2e.XXXXXX)"
readonly pixolo samples_tool shots work
readonly folder="$work/show" shot="$work/screen.png"
readonly name=e2e/large_screens
# shellcheck source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
require xdotool xwininfo xprop import convert
"$samples_tool" "$work/samples" || fail "the samples tool failed"
# BANNER.BMP, 900 x 120, alone with the samples' settings: whichever tick the show is at, it
# shows the banner, even after a tick has overtaken a drawing while the program was held.
mkdir "$folder"
cp "$work/samples/BANNER.BMP" "$work/samples/pixolo.ini" "$folder/"
readonly banner_width=900 banner_height=120

shoot() { import -window root "$shot"; }
pixel() { convert "$shot" -format "%[hex:p{$1,$2}]" info:; }

# The box of everything below the strip that is not the window's face: the picture shown.
picture_box() {
    local width="$1" height="$2" strip="$3"
    convert "$shot" -crop "${width}x$((height - strip))+0+$strip" +repage -bordercolor "#C0C0C0" -border 1 \
        -format '%@' info: | awk -F'[x+]' -v top="$strip" '{ printf "%dx%d+%d+%d\n", $1, $2, $3 - 1, $4 - 1 + top }'
}
picture_is() {
    shoot
    seen="$(picture_box "$@")"
    [[ "$seen" == "$expected_picture" ]]
}
seen="" expected_picture=""

# One run: SCREEN as WIDTHxHEIGHT, SCALE the factor; the screen during the show goes to
# SHOT.
show_on() {
    local width="${1%x*}" height="${1#*x}" scale="$2" keep="$3" main show titles x y w h strip
    start_x_server "$1"
    cd "$folder"
    QT_SCALE_FACTOR="$scale" "$pixolo" &
    program=$!
    eventually shown "Pixolo .*" || fail "$1: no main window"
    eventually gone "Form1" || fail "$1: the splash stayed"
    main="$(visible_window "Pixolo .*")"
    read -r x y w h < <(placement "$main")
    [[ "$x $y $w $h" == "0 0 $((640 * scale)) $((400 * scale))" ]] ||
        fail "$1 at scale $scale: the main window stands at $x,$y, ${w}x$h"

    # " Slide_Show " is the first item of " Option ", the third title; the titles are found
    # on the menu bar scaled back to the program's own pixels.
    menu_bar_drawn_at() {
        shoot
        convert "$shot" -crop "$((640 * scale))x$((400 * scale))+0+0" -scale "640x400!" +repage "$work/main.png"
        mapfile -t titles < <(menu_title_centres "$work/main.png")
        ((${#titles[@]} == 4))
    }
    eventually menu_bar_drawn_at || fail "$1: the menu bar does not show four titles: ${titles[*]:-none}"
    xdotool mousemove --sync $((titles[2] * scale)) $((10 * scale)) click 1
    eventually dropped_down || fail "$1: the Option menu did not drop down"
    # The show steps on its own clock: the program is held from before it opens until its
    # first picture has been looked at.
    hold || fail "$1: the program could not be held"
    xdotool key Down Return
    hold_when shown "Slide Show" || fail "$1: Slide_Show did not open the slide show"
    show="$(visible_window "Slide Show")"
    read -r x y w h < <(placement "$show")
    [[ "$x $y $w $h" == "0 0 $width $height" ]] || fail "$1: the slide show stands at $x,$y, ${w}x$h"
    xprop -id "$show" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN ||
        fail "$1: the slide show does not ask for the full-screen state"

    # The strip is 480 twips, 32 of the program's pixels; the picture at its natural size in
    # the middle of the area below.
    strip=$((32 * scale))
    local area_height=$((height - strip)) picture_width=$((banner_width * scale)) picture_height=$((banner_height * scale))
    expected_picture="${picture_width}x${picture_height}+$(((width - picture_width) / 2))+$((strip + (area_height - picture_height) / 2))"
    hold_when picture_is "$width" "$height" "$strip" || fail "$1: the show does not stand at $expected_picture: $seen"
    for spot in "$((width - 2)) 2" "$((width - 2)) $((strip - 2))"; do
        [[ "$(pixel $spot)" == C0C0C0 ]] || fail "$1: no grey strip at $spot"
    done
    mkdir -p "$shots" && cp "$shot" "$shots/$keep"
    stop_program
    stop_helpers
}

show_on 2048x1536 2 e2e-scale-2.png
show_on 3840x2160 1 e2e-slide-show-3840.png
echo "e2e/large_screens: scaled twice and on 3840 x 2160, the show covers the screen; $shots/e2e-scale-2.png $shots/e2e-slide-show-3840.png"
