#!/usr/bin/env bash
# Starts the real program on a virtual X server without a window manager, in an empty
# folder, and follows it through start-up by looking at the screen: the box about the
# missing pixolo.ini, answered with Return; the splash; the main window at the top left.
#
#   startup.sh PIXOLO [SCREENSHOT]
# SCREENSHOT is where the main window's picture is kept, e2e-startup.png in the current
# directory (the build tree, under ctest) unless given.
set -euo pipefail

readonly screen=1024x768 screen_width=1024 screen_height=768

pixolo="$(realpath "$1")"
work="$(mktemp -d -t pixolo-e2e.XXXXXX)"
screenshot="$(realpath -m "${2:-e2e-startup.png}")"
readonly pixolo work screenshot
readonly folder="$work/empty"  # the folder the program lists: nothing but what it makes
readonly name=e2e/startup
# shellcheck source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
require xdotool xprop import convert
start_x_server "$screen"
mkdir "$folder"

expect_title() {
    local window="$1" title="$2"
    [[ "$(xprop -id "$window" _NET_WM_NAME)" == "_NET_WM_NAME(UTF8_STRING) = \"$title\"" ]] ||
        fail "window $window is not titled $title: $(xprop -id "$window" _NET_WM_NAME)"
}

# "X Y WIDTH HEIGHT" of a window; exact without a window manager, which would reparent it.
geometry() {
    local X Y WIDTH HEIGHT
    eval "$(xdotool getwindowgeometry --shell "$1" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
    echo "$X $Y $WIDTH $HEIGHT"
}

# The colour of one pixel of a screenshot, RRGGBB.
pixel() { convert "$1" -format "%[hex:p{$2,$3}]" info:; }

readonly face=C0C0C0  # the classic grey of every window's face
readonly root_black=000000

cd "$folder"
"$pixolo" &
program=$!

# 1. No pixolo.ini: the program says so before anything else.
eventually shown "INIﾌｧｲﾙｴﾗｰ" || fail "no box titled INIﾌｧｲﾙｴﾗｰ"
box="$(visible_window "INIﾌｧｲﾙｴﾗｰ")"
expect_title "$box" "INIﾌｧｲﾙｴﾗｰ"
# A window is drawn in the event loop's turns after it comes up.
box_drawn() {
    import -window root "$folder/box.png"
    read -r x y width height < <(geometry "$box")
    [[ "$(pixel "$folder/box.png" $((x + 4)) $((y + height - 4)))" == "$face" ]]
}
eventually box_drawn || fail "the box is not drawn"
gone "Form1" && gone "Pixolo .*" || fail "a window came up before the box was answered"
# Without a window manager nothing gives the box the keyboard.
xdotool windowfocus --sync "$box"
xdotool key Return
eventually gone "INIﾌｧｲﾙｴﾗｰ" || fail "Return did not answer the box"

# 2. The splash: a frameless banner in the middle of the screen, before the main window. It
# closes itself on its own clock: the program is held while the splash is looked at.
splash_drawn() {
    shown "Form1" || return 1
    splash="$(visible_window "Form1")"
    import -window root "$folder/splash.png"
    read -r x y width height < <(geometry "$splash")
    [[ "$(pixel "$folder/splash.png" $((x + width / 2)) $((y + 3)))" != "$root_black" ]]
}
hold_when splash_drawn || fail "no splash drawn"
[[ "$width $height" == "219 55" ]] || fail "the splash is ${width}x$height"
off_x=$((2 * x + width - screen_width)) off_y=$((2 * y + height - screen_height))
(( off_x * off_x <= 4 && off_y * off_y <= 4 )) || fail "the splash is not centred: it stands at $x,$y"
gone "Pixolo .*" || fail "the main window came up under the splash"
release

# 3. The main window, its outer frame 640 x 400 at the top left; no window manager, no frame.
eventually shown "Pixolo .*" || fail "no main window"
main="$(visible_window "Pixolo .*")"
expect_title "$main" "Pixolo (画像)"
eventually gone "Form1" || fail "the splash stayed"
read -r x y width height < <(geometry "$main")
[[ "$x $y $width $height" == "0 0 640 400" ]] || fail "the main window stands at $x,$y, ${width}x$height"
main_drawn() {
    import -window root "$folder/main.png"
    local corner
    for corner in "0 0" "639 0" "0 399" "639 399"; do
        seen="$corner"
        [[ "$(pixel "$folder/main.png" $corner)" == "$face" ]] || return 1
    done
}
seen=""
eventually main_drawn || fail "no window face at $seen"
for outside in "640 0" "0 400" "640 400"; do
    [[ "$(pixel "$folder/main.png" $outside)" == "$root_black" ]] || fail "the window reaches $outside"
done
convert "$folder/main.png" -crop 640x400+0+0 +repage "$screenshot"
echo "e2e/startup: box, splash and main window as expected; main window: $screenshot"
