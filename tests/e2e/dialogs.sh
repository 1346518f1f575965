#!/usr/bin/env bash
# Runs the slide show and opens the settings dialog with the real program on a virtual X
# server without a window manager, in a folder of samples, as a user would through the
# menu " Option ": the show covers the screen in the full-screen state, steps from picture to
# picture at the interval of the settings file, stops on Stop and closes on Exit; the
# settings dialog stands centred with the settings filled in and closes on Escape.
# Everything is judged from screenshots.
#
#   dialogs.sh PIXOLO SAMPLES_TOOL [DOCS]
# With DOCS, the screen during the show and the settings dialog are kept there as
# slide-show.png and settings-dialog.png; without it as e2e-slide-show.png and
# e2e-settings-dialog.png in the current directory (the build tree, under ctest).
set -euo pipefail

readonly screen=1024x768 screen_width=1024 screen_height=768

pixolo="$(realpath "$1")"
samples_tool="$(realpath "$2")"
if [[ -n "${3:-}" ]]; then
    show_shot="$(realpath -m "$3/slide-show.png")" dialog_shot="$(realpath -m "$3/settings-dialog.png")"
else
    show_shot="$(realpath -m e2e-slide-show.png)" dialog_shot="$(realpath -m e2e-settings-dialog.png)"
fi
work="$(mktemp -d -t pixolo-e2e.XXXXXX)"
readonly pixolo samples_tool show_shot dialog_shot work
readonly folder="$work/pictures" shot="$work/screen.png"
readonly name=e2e/dialogs
# shellcheck source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
require xdotool xprop import convert
start_x_server "$screen"
seen=""  # what the last look at the screen found, for the failure message

# "X Y WIDTH HEIGHT" of a window; exact without a window manager.
geometry() {
    local X Y WIDTH HEIGHT
    eval "$(xdotool getwindowgeometry --shell "$1" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
    echo "$X $Y $WIDTH $HEIGHT"
}

shoot() { import -window root "$shot"; }
# The colour of one pixel of the last screenshot, RRGGBB.
pixel() { convert "$shot" -format "%[hex:p{$1,$2}]" info:; }
click() { xdotool mousemove --sync "$1" "$2" click 1; }

readonly face=C0C0C0

# Twips to pixels as the binding rounds them: to the nearest, halves away from zero; px2
# takes twice the twips, for positions that hold a half.
px() { echo $((($1 + 7) / 15)); }
px2() { echo $((($1 + 15) / 30)); }

# --- the folder ---

mkdir -p "$folder"
# The settings file as the program writes it, CR LF; the show steps every second.
printf 'PBRUSH\r\nICONEDIT\r\n1000\r\nBMP\r\n2\r\n \r\n' >"$folder/pixolo.ini"
"$samples_tool" "$folder" || fail "the samples tool failed"
mapfile -t pictures_listed < <(ls -1 "$folder" | grep -iE '\.(bmp|rle|wmf)$' | LC_ALL=C sort -f)
[[ "${pictures_listed[0]}" == BANNER.BMP && "${pictures_listed[3]}" == MANDEL.BMP ]] ||
    fail "the samples changed: the pictures list as ${pictures_listed[*]:0:4}"
# The show goes round these four alone: a picture whose drawing a tick overtakes, as happens
# when the program has been held for longer than an interval, comes back four ticks later.
for picture in "${pictures_listed[@]:4}"; do
    rm "$folder/$picture"
done

cd "$folder"
"$pixolo" &
program=$!

eventually shown "Pixolo .*" || fail "no main window"
eventually gone "Form1" || fail "the splash stayed"
main="$(visible_window "Pixolo .*")"

eventually menu_bar_drawn "$shot" || fail "the menu bar does not show four titles, ink runs centred at: ${titles[*]:-none}"
readonly option_x="${titles[2]}"

# The drop-down is a window of its own below its title; it has no mnemonics, but the arrow
# keys reach its first and its last item.
drop_down() {
    local window X Y WIDTH HEIGHT
    for window in $(xdotool search --onlyvisible --pid "$program" 2>/dev/null); do
        [[ "$window" == "$main" ]] && continue
        eval "$(xdotool getwindowgeometry --shell "$window" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
        (( X <= option_x && option_x < X + WIDTH && Y >= 10 && Y < 60 )) && return 0
    done
    return 1
}
drop_option_menu() {
    click "$option_x" 10
    eventually drop_down || fail "clicking the menu title at $option_x did not drop its menu down"
}

# --- the slide show ---

# The strip is 480 twips high; below it the area of 15360 x 11040 twips.
readonly strip_height=$(px 480)
readonly area_height=$((screen_height - strip_height))
# Where a picture smaller than the area stands: its natural size, centred, as
# "WIDTHxHEIGHT+LEFT+TOP" in the area below the strip.
centred() {
    local width="$1" height="$2"
    local left top
    left=$(px2 $((2 * 7680 - width * 15)))
    top=$(( $(px2 $((2 * (480 + 5520) - height * 15))) - strip_height ))
    echo "${width}x${height}+${left}+${top}"
}
readonly banner="$(centred 900 120)" mandel="$(centred 800 600)"

# The box of everything in the area that is not the window's face: the picture shown. An
# area still empty has none, which convert warns of.
picture_box() {
    convert "$shot" -crop "${screen_width}x${area_height}+0+${strip_height}" +repage -bordercolor "#$face" \
        -border 1 -format '%@' info: 2>/dev/null | awk -F'[x+]' '{ printf "%dx%d+%d+%d\n", $1, $2, $3 - 1, $4 - 1 }'
}
picture_is() {
    shoot
    seen="$(picture_box)"
    [[ "$seen" == "$1" ]]
}

# The show steps on its own clock: the program is held from before it opens, and runs one
# drawing at a time while the show is looked at.
drop_option_menu
hold || fail "the program could not be held"
xdotool key Down Return
show_opened() { shown "Slide Show" && picture_is "$banner"; }
hold_when show_opened || fail "Slide_Show did not open the show on BANNER.BMP at $banner: the area holds $seen"
show="$(visible_window "Slide Show")"
read -r x y width height < <(geometry "$show")
[[ "$x $y $width $height" == "0 0 $screen_width $screen_height" ]] ||
    fail "the slide show stands at $x,$y, ${width}x$height, not over the whole screen"
xprop -id "$show" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN ||
    fail "the slide show does not ask for the full-screen state: $(xprop -id "$show" _NET_WM_STATE)"
for spot in "$((screen_width - 2)) 2" "$((screen_width - 2)) $((strip_height - 2))"; do
    [[ "$(pixel $spot)" == "$face" ]] || fail "no grey strip at $spot"
done
# One second a picture: FRACTAL.RLE, GLOW32.BMP, then MANDEL.BMP.
hold_when picture_is "$mandel" || fail "the show did not reach MANDEL.BMP at $mandel: the area holds $seen"

# Stop, clicked: the button turns to Start in the turn of the event loop that stops the
# timer. A tick that fell due before the click may still show the next picture, and the area
# stays empty until the workers have drawn it: the picture kept is the one in the area once
# the button reads Start.
readonly stop_x=$(px 2760) stop_y=$(px 120) stop_width=$(px 615) stop_height=$(px 255)
stop_button() { convert "$shot" -crop "${stop_width}x$stop_height+$stop_x+$stop_y" +repage rgb:-; }
stop_button >"$work/stop.rgb"
# Up, the button's left edge is white; pressed, it is dark.
stop_clicked() {
    shoot
    [[ "$(pixel "$stop_x" $((stop_y + stop_height / 2)))" == FFFFFF ]] && ! cmp -s <(stop_button) "$work/stop.rgb" &&
        [[ "$(picture_box)" != 0x0+* ]]
}
click "$(px $((2760 + 307)))" "$(px $((120 + 127)))"
hold_when stop_clicked || fail "the Stop button did not turn to Start over a picture"
stopped="$(picture_box)"
release
# Stopped, the picture stays while more than two intervals pass.
readonly stopped_at=${EPOCHREALTIME/./}
while ((${EPOCHREALTIME/./} - stopped_at < 2500000)); do
    picture_is "$stopped" || fail "Stop did not stop the show: the area held $stopped, then $seen"
done
mkdir -p "$(dirname "$show_shot")" && cp "$shot" "$show_shot" || fail "cannot write $show_shot"
click "$(px $((3480 + 307)))" "$(px $((120 + 127)))"
eventually gone "Slide Show" || fail "Exit did not close the slide show"

# --- the settings dialog ---

drop_option_menu
xdotool key Up Return
eventually shown "環境設定" || fail "環境設定 did not open the settings dialog"
dialog="$(visible_window "環境設定")"
# Centred: the window of 5595 x 3435 twips at 7680 - 2797.5 and 5760 - 1717.5.
read -r x y width height < <(geometry "$dialog")
[[ "$x $y $width $height" == "326 270 373 229" ]] ||
    fail "the settings dialog stands at $x,$y, ${width}x$height, not centred"
filled_in() {
    shoot
    settings_filled_in "$x" "$y" "$shot"
}
eventually filled_in || fail "the settings dialog's fields are not filled in: $seen"
[[ "$(pixel $((x + 2)) $((y + height - 2)))" == "$face" ]] || fail "the settings dialog has no grey face"
mkdir -p "$(dirname "$dialog_shot")" &&
    convert "$shot" -crop "${width}x${height}+${x}+${y}" +repage "$dialog_shot" || fail "cannot write $dialog_shot"
# Escape, wherever the focus is, presses Cancel.
xdotool key Escape
eventually gone "環境設定" || fail "Escape did not close the settings dialog through Cancel"
shown "Pixolo .*" || fail "the main window went away"
kill -0 "$program" 2>/dev/null || fail "the program ended"
echo "e2e/dialogs: slide show and settings dialog as expected; screens: $show_shot $dialog_shot"
