#!/usr/bin/env bash
# Pixolo as a desktop user meets it: installed into ~/.local of a home that holds nothing of
# it yet, ~/.local/bin not on the PATH, made the default for BMP files with xdg-mime, and a
# picture opened with `gio open` as a file manager opens it, on a virtual X server without a
# window manager. The main window comes up with no box before it, the settings made with the
# defaults in ~/.config/pixolo and none in the home folder. The folder's seven pictures are
# in a file manager's order, so the one with a Japanese name is the last, alone on the second
# page, and selected. Then the keys, whichever widget has the focus: Ctrl+C copies the
# selected picture, Return opens it as a double-click does, also after a click on a button,
# PageUp and PageDown page, and Delete asks about the selected file, and does nothing with
# none selected.
#
#   desktop.sh BUILD_DIR [SCREENSHOT]
# SCREENSHOT is where the main window as first opened is kept, e2e-desktop.png in the current
# directory (the build tree, under ctest) unless given.
set -euo pipefail

readonly screen=1024x768

build="$(realpath "$1")"
screenshot="$(realpath -m "${2:-e2e-desktop.png}")"
work="$(realpath "$(mktemp -d -t pixolo-e2e.XXXXXX)")"
readonly build screenshot work
readonly home="$work/home" pictures="$work/pictures" shot="$work/screen.png"
readonly name=e2e/desktop
# shellcheck source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
# shellcheck source=layout.sh
source "$(dirname "${BASH_SOURCE[0]}")/layout.sh"
require cmake gio xdg-mime xdotool xprop xclip import convert
start_x_server "$screen"

# The user: a home of its own, the desktop's folders where the base directory rules put them.
export HOME="$home"
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_DATA_DIRS XDG_CACHE_HOME
mkdir -p "$home" "$pictures"
cmake --install "$build" --prefix "$home/.local" >/dev/null || fail "cmake --install failed"
xdg-mime default org.pixolo.Pixolo.desktop image/bmp || fail "xdg-mime cannot make Pixolo the default"
for picture in a b c d e f; do
    convert -size 200x150 xc:navy "BMP3:$pictures/$picture.bmp" || fail "convert cannot write a bitmap"
done
cp "$pictures/a.bmp" "$pictures/写真.bmp"

# The picture cells that show a picture, "1" or "0" each, from a screenshot. A fitted picture
# stands in the middle of its cell, and so does the box looked at, a little below the menu
# bar's height, whatever that is: the pictures are 153 x 115 pixels, the box 20 x 20.
readonly navy=000080
cells_shown() {
    import -window root "$shot"
    local i x y width height
    for i in 0 1 2 3 4 5; do
        read -r x y width height <<<"$(picture_box "$i")"
        convert "$shot" -crop "20x20+$((x + width / 2 - 10))+$((y + height / 2 + 10))" +repage -fill white +opaque "#$navy" \
            -format '%[fx:mean < 0.5 ? 1 : 0]\n' info:
    done | paste -sd ' '
}
page_is() { [[ "$(cells_shown)" == "$1" ]]; }
# A selected caption is pure red, and nothing else in the window is.
selection_shown() {
    import -window root "$shot"
    (( $(convert "$shot" -crop 640x400+0+0 +repage -fill black +opaque '#FF0000' -fill white -opaque '#FF0000' -format '%[fx:int(mean * w * h)]' info:) > 500 ))
}
no_selection_shown() { ! selection_shown; }
clipboard_has_a_picture() { xclip -selection clipboard -o -t TARGETS 2>/dev/null | grep -qx image/bmp; }
press() { xdotool key --clearmodifiers "$1"; }

cd "$home"
gio open "$pictures/写真.bmp" || fail "gio open failed"
eventually shown "Pixolo .*" || fail "no main window; windows: $(xdotool search --name . getwindowname %@ 2>/dev/null | paste -sd ,)"
main="$(visible_window "Pixolo .*")"
program="$(xprop -id "$main" _NET_WM_PID | awk '{ print $3 }')"
[[ "$(xprop -id "$main" _NET_WM_NAME)" == '_NET_WM_NAME(UTF8_STRING) = "Pixolo (画像)"' ]] ||
    fail "the main window is $(xprop -id "$main" _NET_WM_NAME)"
eventually gone "Form1" || fail "the splash stayed"

[[ ! -e "$home/pixolo.ini" ]] || fail "a settings file lies in the home folder"
[[ "$(od -An -c "$home/.config/pixolo/pixolo.ini" | tr -s ' \n' ' ')" == " P B R U S H \r \n I C O N E D I T \r \n 4 0 0 0 \r \n B M P \r \n 2 \r \n \r \n " ]] ||
    fail "the settings folder holds: $(od -c "$home/.config/pixolo/pixolo.ini" 2>&1)"
eventually page_is "1 0 0 0 0 0" || fail "写真.bmp is not alone on the second page; cells shown: $(cells_shown)"
selection_shown || fail "写真.bmp is not selected"
convert "$shot" -crop 640x400+0+0 +repage "$screenshot"

# The keys, with the focus wherever the start left it: the first control of the tab order.
click_cell() {
    local x y width height
    read -r x y width height <<<"$(picture_box "$1")"
    xdotool mousemove $((x + width / 2)) $((y + height / 2 + 10)) click 1
}
! clipboard_has_a_picture || fail "the clipboard holds a picture before Ctrl+C"
press ctrl+c
eventually clipboard_has_a_picture || fail "Ctrl+C put no picture on the clipboard"
# The default picture program, PBRUSH, is nowhere: the program says so.
press Return
eventually shown "確認" || fail "Return did not open the selected picture"
press Return
eventually gone "確認" || fail "the message about the picture program stayed"
no_selection_shown || fail "the picture stayed selected after it was opened"
press Prior
eventually page_is "1 1 1 1 1 1" || fail "PageUp did not show the first page; cells shown: $(cells_shown)"
# With no cell selected Delete does nothing; the page that PageDown then shows comes after it.
press Delete
press Next
eventually page_is "1 0 0 0 0 0" || fail "PageDown did not show the second page; cells shown: $(cells_shown)"
gone "削除確認ボックス" || fail "Delete asked with no file selected"
# A cell clicked after a button takes the keyboard from it: Return opens the cell, not the button.
xdotool mousemove "$(px 427)" $(($(px $((4560 + 187))) + 20)) click 1
eventually page_is "1 1 1 1 1 1" || fail "a click on 前 did not show the first page"
click_cell 1
eventually selection_shown || fail "a click did not select b.bmp"
press Return
eventually shown "確認" || fail "Return did not open the picture clicked after 前"
press Return
eventually gone "確認" || fail "the message about the picture program stayed"
# Another cell: a second click on the same one this soon would be a double-click.
click_cell 2
eventually selection_shown || fail "a click did not select c.bmp"
press Delete
eventually shown "削除確認ボックス" || fail "Delete did not ask about the selected file"
press Escape
eventually gone "削除確認ボックス" || fail "the question stayed"
[[ -f "$pictures/c.bmp" ]] || fail "c.bmp was deleted although the answer was No"
echo "$name: opened from the desktop with its settings in ~/.config/pixolo, the file manager's order, and the keys; main window: $screenshot"
