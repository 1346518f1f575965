#!/usr/bin/env bash
# Copies a metafile and a bitmap to the clipboard with the real program on a virtual X
# server without a window manager, through its menu as a user would, and reads the
# clipboard back with xclip while the program, which serves it, still runs: the forms it
# offers, the metafile's own bytes, the pictures' sizes and the file itself. A third picture,
# emptied by another program after its page was drawn, cannot be copied: the copy's box, and
# the program goes on. Then, with a clipboard manager running, it ends the program through
# Exit and reads the bitmap back from the manager.
#
#   clipboard.sh PIXOLO SAMPLES_TOOL PICTURE_TOOL
set -euo pipefail

readonly screen=1024x768

pixolo="$(realpath "$1")"
samples_tool="$(realpath "$2")"
picture_tool="$(realpath "$3")"
# The program names files as the system resolves them, so the expected paths must too.
work="$(realpath "$(mktemp -d -t pixolo-e2e.XXXXXX)")"
readonly pixolo samples_tool picture_tool work
readonly folder="$work/pictures" samples="$work/samples" pasted="$work/pasted"
readonly name=e2e/clipboard
# shellcheck source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
require xdotool xclip identify cmp awk xfsettingsd dbus-daemon python3
start_x_server "$screen"
seen=""  # what the last look at the clipboard found, for the failure message

# --- the folder: a metafile listed first, a bitmap second, another bitmap third ---

mkdir -p "$folder"
"$samples_tool" "$samples" || fail "the samples tool failed"
readonly metafile=SIGN.WMF bitmap=SUNSET.BMP emptied=WAVES.BMP
cp "$samples/$metafile" "$samples/$bitmap" "$folder/"
cp "$samples/GLOW32.BMP" "$folder/$emptied"
# "ok KIND WxH" for a picture the program can show.
natural_size() { "$picture_tool" "$1" 2>/dev/null | awk '$1 == "ok" { print $3 }'; }
metafile_size="$(natural_size "$folder/$metafile")"
bitmap_size="$(natural_size "$folder/$bitmap")"
readonly metafile_size bitmap_size
[[ -n "$metafile_size" && -n "$bitmap_size" ]] || fail "the samples $metafile and $bitmap cannot be shown"
# The settings file as the program writes it, CR LF; "0" keeps a metafile a metafile.
printf 'PBRUSH\r\nICONEDIT\r\n4000\r\nBMP\r\n0\r\n \r\n' >"$folder/pixolo.ini"

cd "$folder"
"$pixolo" &
program=$!
eventually shown "Pixolo .*" || fail "no main window"
eventually gone "Form1" || fail "the splash stayed"

# --- the menu and the client area ---

folded_up() { ! dropped_down; }
# The title " File " comes first on the bar, at its left end.
open_file_menu() {
    xdotool mousemove --sync 12 8 click 1
    eventually dropped_down || fail "clicking the menu bar's first title dropped no menu down"
}

open_file_menu
client_top="$(drop_down_top)"
xdotool key Escape
eventually folded_up || fail "Escape did not fold the File menu up"
(( client_top > 0 && client_top < 60 )) || fail "the client area starts at $client_top"

px() { echo $((($1 + 7) / 15)); }
click_at() { xdotool mousemove --sync "$1" $(($2 + client_top)) click 1; }
# A picture is fitted into its cell around the cell's middle: 3 columns 2520 twips apart
# from 2040, the cell 2300 x 2100 from the top at 240.
click_picture_cell() { click_at "$(px $((2040 + 2520 * $1 + 1150)))" "$(px $((240 + 1050)))"; }

# " ｸﾘｯﾌﾟﾎﾞｰﾄﾞへｺﾋﾟｰ" is the File menu's first item.
copy_to_clipboard() {
    open_file_menu
    xdotool key Down Return
    eventually folded_up || fail "the File menu stayed open"
}

# --- reading the clipboard, as a program that pastes does ---

targets() { xclip -selection clipboard -t TARGETS -o 2>/dev/null; }
paste_as() { xclip -selection clipboard -t "$1" -o 2>/dev/null; }
offers() { grep -qx "$1" <<<"$seen"; }
# The clipboard offers every one of these forms.
offering() {
    seen="$(targets)" || return 1
    local target
    for target in "$@"; do offers "$target" || return 1; done
}
picture_size() { identify -format '%wx%h' "$1" 2>/dev/null; }

expect_picture_pasted() {
    local target="$1" size="$2"
    paste_as "$target" >"$pasted" || fail "$target cannot be pasted"
    [[ "$(picture_size "$pasted")" == "$size" ]] || fail "$target pastes a picture of $(picture_size "$pasted"), not $size"
}

expect_file_pasted() {
    local expected="file://$folder/$1" uris
    uris="$(paste_as text/uri-list | tr -d '\r')"
    [[ "$uris" == "$expected" ]] || fail "text/uri-list pastes \"$uris\", not \"$expected\""
}

# --- the metafile, as itself and as a picture ---

click_at "$(px 907)" "$(px $((4200 + 187)))"  # All Select
click_picture_cell 0
copy_to_clipboard
eventually offering image/x-wmf image/png text/uri-list ||
    fail "copying $metafile offers: $(echo $seen)"
paste_as image/x-wmf >"$pasted"
cmp -s "$pasted" "$folder/$metafile" || fail "image/x-wmf pastes $(stat -c %s "$pasted") bytes other than $metafile"
expect_picture_pasted image/png "$metafile_size"
expect_file_pasted "$metafile"

# --- the bitmap, which replaces it ---

click_picture_cell 1
copy_to_clipboard
eventually offering image/png image/bmp text/uri-list || fail "copying $bitmap offers: $(echo $seen)"
if offers image/x-wmf; then fail "the bitmap still offers image/x-wmf"; fi
expect_picture_pasted image/png "$bitmap_size"
expect_picture_pasted image/bmp "$bitmap_size"
expect_file_pasted "$bitmap"

kill -0 "$program" 2>/dev/null || fail "the program ended"

# --- a picture whose file was emptied after its page was drawn: the copy reads it again ---

click_picture_cell 2
truncate -s 0 "$folder/$emptied"
open_file_menu
xdotool key Down Return  # the box comes up as the menu folds
eventually shown "画像フォーマットエラー" || fail "copying $emptied, emptied since it was drawn, showed no box"
xdotool key Return
eventually gone "画像フォーマットエラー" || fail "the copy's box stayed"
kill -0 "$program" 2>/dev/null || fail "the program ended copying $emptied, emptied since it was drawn"
click_picture_cell 1
copy_to_clipboard
eventually offering image/png image/bmp text/uri-list || fail "copying $bitmap again offers: $(echo $seen)"

# --- after the program: what it handed to the clipboard manager on its way out ---

start_clipboard_manager
click_at "$(px $((1080 + 367)))" "$(px $((5040 + 187)))"  # Exit
eventually shown "確認" || fail "Exit asked nothing"
xdotool key Return
status=0
wait "$program" || status=$?
program=""
((status == 0)) || fail "the program ended with status $status"
eventually offering image/png image/bmp || fail "after the program, the clipboard offers: $(echo $seen)"
expect_picture_pasted image/png "$bitmap_size"
expect_picture_pasted image/bmp "$bitmap_size"
echo "e2e/clipboard: $metafile and $bitmap pasted back in every form offered, $bitmap after the program ended;" \
    "$emptied, emptied since it was drawn, refused with the copy's box"
