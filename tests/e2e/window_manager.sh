#!/usr/bin/env bash
# Starts the real program in the sample folder three times on a virtual X server: with no
# window manager, under openbox with its default theme, and under openbox with a 42-pixel
# title bar, as large desktops draw them. Each time the main window's frame stands at the
# top left, its inside is 640 x 400 pixels and holds exactly the pixels it holds without a
# frame; the settings dialog is whole too; its Cancel and the main window's Exit, the
# lowest buttons of their windows, take clicks; and the program ends with status 0.
#
#   window_manager.sh PIXOLO SAMPLES_TOOL [SHOTS]
# With SHOTS, the screen under each window manager is kept there as wm-default.png and
# wm-tall-title.png.
set -euo pipefail

readonly screen=1024x768

pixolo="$(realpath "$1")"
samples_tool="$(realpath "$2")"
shots="$(realpath -m "${3:-.}")"
work="$(mktemp -d -t pixolo-e2e.XXXXXX)"
readonly pixolo samples_tool shots work
readonly folder="$work/samples" shot="$work/screen.png"
readonly name=e2e/window_manager
# shellcheck source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
require openbox xdotool xwininfo import convert compare
start_x_server "$screen"

# The sample folder as ./run makes it, with its own pixolo.ini: no box comes up first.
"$samples_tool" "$folder" || fail "the samples tool failed"

# openbox draws its title bar as high as its title font wants.
readonly tall_title="$work/tall-title.xml"
sed -E '/<font place="(Active|Inactive)Window">/,/<\/font>/ s|<size>[0-9]+</size>|<size>22</size>|' \
    /etc/xdg/openbox/rc.xml >"$tall_title"

px() { echo $((($1 + 7) / 15)); }
shoot() { import -window root "$shot"; }

# Keeps the inside of a window from the last screenshot as FILE.
keep_inside() {
    local x y width height
    read -r x y width height < <(placement "$1")
    convert "$shot" -crop "${width}x${height}+${x}+${y}" +repage "$2"
}

# Whether two pictures hold the same pixels, leaving out a box "X Y WIDTH HEIGHT" of both.
same_pixels() {
    local a="$1" b="$2" x="$3" y="$4" width="$5" height="$6" masked="$work/masked" differing
    for file in "$a" "$b"; do
        convert "$file" -fill black -draw "rectangle $x,$y $((x + width - 1)),$((y + height - 1))" "$masked-${file##*/}"
    done
    differing="$(compare -metric AE "$masked-${a##*/}" "$masked-${b##*/}" null: 2>&1)" || true
    [[ "$differing" == 0 ]] || { seen="$differing pixels differ"; return 1; }
}
seen=""

# Whether a window's frame, and its inside, stand as expected: "X Y" of the frame's top
# left, "WIDTH HEIGHT" inside. A window manager frames a window some time after it maps.
placed() {
    local window="$1" corner="$2" size="$3" x y width height left top
    read -r x y width height < <(placement "$window")
    read -r left top < <(frame_extents "$window")
    seen="frame at $((x - left)),$((y - top)), ${width}x$height inside"
    [[ -z "$corner" || "$((x - left)) $((y - top))" == "$corner" ]] && [[ "$width $height" == "$size" ]]
}
# "LEFT TOP" of the frame's edges that a window manager tells; none without one.
frame_extents() {
    xprop -id "$1" _NET_FRAME_EXTENTS | awk -F'[=,]' 'NF == 5 { print $2 + 0, $4 + 0; exit } END { if (NF != 5) print 0, 0 }'
}

# Keeps the inside of the main window as FILE once it is drawn whole: all four menu titles.
inside_drawn() {
    local window="$1" file="$2"
    shoot
    keep_inside "$window" "$file"
    mapfile -t titles < <(menu_title_centres "$file")
    seen="menu titles at ${titles[*]:-none}"
    [[ "${#titles[@]}" == 4 ]]
}

settings_drawn() {
    local x y
    shoot
    read -r x y _ _ < <(placement "$1")
    settings_filled_in "$x" "$y" "$shot"
}

# Twips of a window's inside to the screen's pixels.
click_inside() {
    local window="$1" left="$2" top="$3" x y
    read -r x y _ _ < <(placement "$window")
    xdotool mousemove --sync $((x + $(px "$left"))) $((y + $(px "$top"))) click 1
}

# The settings dialog's text box holds the blinking text cursor: it is left out of the
# comparison.
readonly cursor_box="$(px 120) $(px 480) $(px 3135) $(px 405)"

# One start of the program under whatever manages the windows now; the insides of the main
# window and the settings dialog go to PREFIX-main.png and PREFIX-settings.png, and with
# SCREEN the whole screen while the dialog is open.
main=""
run_program() {
    local prefix="$1" screen_shot="${2:-}" settings x y client_top
    cd "$folder"
    "$pixolo" &
    program=$!
    eventually shown "Pixolo .*" || fail "$prefix: no main window"
    eventually gone "Form1" || fail "$prefix: the splash stayed"
    main="$(visible_window "Pixolo .*")"
    eventually placed "$main" "0 0" "640 400" || fail "$prefix: the main window stands wrong: $seen"
    eventually inside_drawn "$main" "$prefix-main.png" || fail "$prefix: the main window is not drawn: $seen"

    # " 環境設定 " is the last item of " Option ", the third title.
    read -r x y _ _ < <(placement "$main")
    xdotool mousemove --sync $((x + titles[2])) $((y + 10)) click 1
    eventually dropped_down || fail "$prefix: the Option menu did not drop down"
    client_top=$(($(drop_down_top) - y))
    xdotool key Up Return
    eventually shown "環境設定" || fail "$prefix: no settings dialog"
    settings="$(visible_window "環境設定")"
    eventually placed "$settings" "" "$(px 5595) $(px 3435)" || fail "$prefix: the settings dialog stands wrong: $seen"
    eventually settings_drawn "$settings" || fail "$prefix: the settings dialog is not drawn: $seen"
    keep_inside "$settings" "$prefix-settings.png"
    [[ -z "$screen_shot" ]] || cp "$shot" "$screen_shot"
    click_inside "$settings" $((4680 + 427)) $((2880 + 247))
    eventually gone "環境設定" || fail "$prefix: Cancel, the settings dialog's lowest button, took no click"

    click_inside "$main" $((1080 + 367)) $((client_top * 15 + 5040 + 187))
    eventually shown "確認" || fail "$prefix: Exit, the main window's lowest button, took no click"
    xdotool key Return
    local status=0
    wait "$program" || status=$?
    program=""
    ((status == 0)) || fail "$prefix: the program ended with status $status"
}

run_program "$work/bare"

for theme in default tall-title; do
    if [[ "$theme" == default ]]; then start_window_manager; else start_window_manager "$tall_title"; fi
    run_program "$work/$theme" "$shots/wm-$theme.png"
    same_pixels "$work/bare-main.png" "$work/$theme-main.png" 0 0 0 0 ||
        fail "$theme: the main window's inside differs from the bare one: $seen"
    same_pixels "$work/bare-settings.png" "$work/$theme-settings.png" $cursor_box ||
        fail "$theme: the settings dialog's inside differs from the bare one: $seen"
    stop_window_manager
done
echo "e2e/window_manager: whole and the same inside, bare, under openbox and under a 42-pixel title bar"
