#!/usr/bin/env bash
# Browses the sample folder with the real program on a virtual X server without a window
# manager, as a user would: All Select, the next and previous pages, a selection, a
# double-click that starts the picture program, the icon view through the menu, its pages
# and the icon program. Everything is judged from screenshots and from what the started
# programs received.
#
#   browse.sh PIXOLO SAMPLES_TOOL [DOCS]
# With DOCS, the main window's pictures of both views are kept there as picture-view.png and
# icon-view.png; without it as e2e-picture-view.png and e2e-icon-view.png in the current
# directory (the build tree, under ctest).
set -euo pipefail

readonly screen=1024x768

pixolo="$(realpath "$1")"
samples_tool="$(realpath "$2")"
if [[ -n "${3:-}" ]]; then
    picture_shot="$(realpath -m "$3/picture-view.png")" icon_shot="$(realpath -m "$3/icon-view.png")"
else
    picture_shot="$(realpath -m e2e-picture-view.png)" icon_shot="$(realpath -m e2e-icon-view.png)"
fi
# The program reports the folder as the system resolves it, so the expected paths must too.
work="$(realpath "$(mktemp -d -t pixolo-e2e.XXXXXX)")"
readonly pixolo samples_tool picture_shot icon_shot work
readonly folder="$work/pictures"
# A blank in a directory of the program's path shows whether the setting's quotes hold it
# together; the log shows what the program was given, one argument a line.
readonly recorder="$work/recording tools/record" launches="$work/launches.log"
readonly shot="$work/screen.png"
readonly name=e2e/browse
# shellcheck source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
# shellcheck source=layout.sh
source "$(dirname "${BASH_SOURCE[0]}")/layout.sh"
require xdotool xprop import convert awk md5sum
start_x_server "$screen"
seen=""  # what the last look at the screen found, for the failure message
titled() { [[ "$(xprop -id "$main" _NET_WM_NAME)" == "_NET_WM_NAME(UTF8_STRING) = \"$1\"" ]]; }

readonly face=C0C0C0 white=FFFFFF black=000000 red=FF0000

# The main window stands at 0,0 without a frame: its client pixels are the screen's, below
# the menu bar.
client_top=""
screen_y() { echo $(($1 + client_top)); }

shoot() { import -window root "$shot"; }
keep_main_window() {
    mkdir -p "$(dirname "$1")" && convert "$shot" -crop 640x400+0+0 +repage "$1" || fail "cannot write $1"
}

click() { xdotool mousemove --sync "$1" "$(screen_y "$2")" click 1; }
double_click() { xdotool mousemove --sync "$1" "$(screen_y "$2")" click --repeat 2 --delay 80 1; }

# The pixels of an area X Y WIDTH HEIGHT of the last screenshot, for awk: one a line, as
# "x y RRGGBB" in screen coordinates.
scan() {
    local x="$1" y="$2" width="$3" height="$4"
    convert "$shot" -crop "${width}x${height}+${x}+${y}" +repage -alpha off -depth 8 rgb:- | od -An -v -tx1 -w3 |
        awk -v ox="$x" -v oy="$y" -v w="$width" '{ i = NR - 1; print ox + i % w, oy + int(i / w), toupper($1 $2 $3) }'
}

# For each box "X Y WIDTH HEIGHT" of the client area, one count a line: the pixels of the
# last screenshot that are not COLOUR ("other") or that are ("same"). One pass over the
# screen, rows indexing the boxes they cross.
tally() {
    local mode="$1" colour="$2"
    shift 2
    local IFS=";"
    local list="$*"
    scan 0 0 640 400 |
        awk -v top="$client_top" -v mode="$mode" -v colour="$colour" -v list="${list//$'\n'/;}" '
        BEGIN {
            n = split(list, boxes, ";")
            for (k = 1; k <= n; ++k) {
                split(boxes[k], b, " ")
                left[k] = b[1]; right[k] = b[1] + b[3] - 1; count[k] = 0
                for (y = b[2] + top; y < b[2] + b[4] + top; ++y)
                    crossing[y] = crossing[y] " " k
            }
        }
        ($2 in crossing) && ($3 == colour) == (mode == "same") {
            m = split(crossing[$2], ks, " ")
            for (j = 1; j <= m; ++j)
                if ($1 >= left[ks[j]] && $1 <= right[ks[j]])
                    ++count[ks[j]]
        }
        END { for (k = 1; k <= n; ++k) print count[k] }'
}

# The pixels of one box of the last screenshot, as a digest to compare pages by.
digest() {
    local x y width height
    read -r x y width height <<<"$1"
    convert "$shot" -crop "${width}x${height}+${x}+$(screen_y "$y")" +repage -alpha off -depth 8 rgb:- | md5sum | cut -c1-32
}

# --- the layout in pixels (twips / 15), relative to the client area ---

centre_of() {
    local x y width height
    read -r x y width height <<<"$1"
    echo "$((x + width / 2)) $((y + height / 2))"
}
# The buttons' centres.
readonly mainok_at="$(px 907) $(px $((4200 + 187)))"
readonly mainmae_at="$(px 427) $(px $((4560 + 187)))"
readonly mainstep_at="$(px $((840 + 487))) $(px $((4560 + 187)))"
# Inside the caption of 前 and of 次, clear of their bevels: black ink when enabled, grey when not.
readonly mainmae_caption="$(px 60) $(px 4620) $(px 735) $(px 255)"
readonly mainstep_caption="$(px 900) $(px 4620) $(px 855) $(px 255)"
# Between the picture columns: nothing a fitted picture or its caption may reach.
readonly picture_gaps="$(px 4340) $(px 240) $(px 220) $(px 5175);$(px 6860) $(px 240) $(px 220) $(px 5175)"
# Both grids, clear of the lists' right edge.
readonly grid_area="$(px 1830) $(px 120) $(px 7620) $(px 5295)"

boxes_of() {
    local kind="$1" first="$2" last="$3" i
    for ((i = first; i <= last; ++i)); do "$kind" "$i"; done
}

# --- the folder ---

mkdir -p "$folder" "$(dirname "$recorder")"
cat >"$recorder" <<EOF
#!/bin/sh
printf '%s\n' "\$@" >>"$launches"
EOF
chmod +x "$recorder"
# The settings file as the program writes it, CR LF, naming the recorder for both views.
printf '"%s" picture\r\n"%s" icon\r\n4000\r\nBMP\r\n2\r\n \r\n' "$recorder" "$recorder" >"$folder/pixolo.ini"
"$samples_tool" "$folder" || fail "the samples tool failed"
# Lists fifth on the first page, in natural order, its path holding a blank.
cp "$folder/SUNSET.BMP" "$folder/MY SUNSET.BMP"
readonly page1=(BANNER FRACTAL GLOW32 MANDEL "MY SUNSET" OLDSTYLE)
readonly blank_cell=4
mapfile -t pictures_listed < <(ls -1 "$folder" | grep -iE '\.(bmp|rle|wmf)$' | LC_ALL=C sort -f)
icon_count=$(ls -1 "$folder" | grep -ciE '\.ico$' || true)
(( ${#pictures_listed[@]} >= 12 )) || fail "the samples hold ${#pictures_listed[@]} pictures, not two full pages"
[[ "${pictures_listed[blank_cell]}" == "${page1[blank_cell]}.BMP" ]] ||
    fail "the samples changed: ${pictures_listed[blank_cell]} lists where ${page1[blank_cell]}.BMP should"
(( icon_count > 40 && icon_count < 80 )) || fail "the samples hold $icon_count icons, not two pages"

cd "$folder"
"$pixolo" &
program=$!

eventually shown "Pixolo .*" || fail "no main window"
main="$(visible_window "Pixolo .*")"
titled "Pixolo (画像)" || fail "the main window is not the picture view: $(xprop -id "$main" _NET_WM_NAME)"
eventually gone "Form1" || fail "the splash stayed"

# --- where the client area begins ---

# The menu bar's height is the style's and the font's business. Three rows of the left column
# are drawn as a button's lit top edge, white from x 0 to 119 with a black right edge at 120
# under a row of face: Reset, All Select and the row of Del, M/C and Exit, whose overlapping
# edges join. Their layout puts them at 3720, 4200 and 5040 twips into the client area.
lit_button_tops() {
    scan 0 0 122 400 | awk -v white="$white" -v black="$black" -v face="$face" '
        { colour[$1, $2] = $3 }
        END {
            for (y = 1; y < 400; ++y) {
                lit = colour[120, y] == black && colour[60, y - 1] == face
                for (x = 0; x < 120 && lit; ++x)
                    lit = colour[x, y] == white
                if (lit)
                    print y
            }
        }'
}
buttons_drawn() {
    shoot
    mapfile -t tops < <(lit_button_tops)
    [[ "${#tops[@]}" == 3 && $((tops[1] - tops[0])) == "$(px 480)" && $((tops[2] - tops[1])) == "$(px 840)" ]]
}
eventually buttons_drawn ||
    fail "Reset, All Select and Exit are not where the layout puts them; lit button edges at: ${tops[*]:-none}"
client_top=$((tops[1] - $(px 4200)))
(( client_top > 0 && client_top < 60 )) || fail "the client area starts at $client_top"

mapfile -t titles < <(menu_title_centres "$shot")
[[ "${#titles[@]}" == 4 ]] || fail "the menu bar does not show four titles, ink runs centred at: ${titles[*]:-none}"
readonly change_view_x="${titles[1]}"

# --- the picture view ---

declare -a counts
# Fills `counts` from the screen: `tally` of the boxes. For eventually: returns 0.
measure() {
    shoot
    mapfile -t counts < <(tally "$@")
}

# Six pictures inside their cells, six captions, nothing between the columns.
page_of_pictures_shown() {
    local i
    measure other "$face" "$(boxes_of picture_box 0 5)" "$(boxes_of picture_caption_box 0 5)" "$picture_gaps"
    seen="cell ink ${counts[*]:0:6}, caption ink ${counts[*]:6:6}, between the columns ${counts[*]:12:2}"
    # A fitted picture covers at least 150 x 20 pixels; the placeholder a failed load leaves
    # covers 32 x 32.
    for i in 0 1 2 3 4 5; do
        (( counts[i] >= 2000 && counts[i + 6] >= 50 )) || return 1
    done
    (( counts[12] == 0 && counts[13] == 0 ))
}

mapfile -t pictures < <(boxes_of picture_box 0 5)
page_digests() { local box; for box in "${pictures[@]}"; do digest "$box"; done; }

# A command's caption is black while it is enabled, grey when it is not.
enabled() {
    measure same "$black" "$1"
    (( counts[0] > 0 ))
}
enabled_is() {
    local box="$1" expected="$2" state=false
    enabled "$box" && state=true
    seen="$state"
    [[ "$state" == "$expected" ]]
}
expect_enabled() { eventually enabled_is "$2" "$3" || fail "$1 enabled: $seen, expected $3"; }

click $mainok_at
eventually page_of_pictures_shown || fail "All Select did not show six pictures: $seen"
keep_main_window "$picture_shot"
mapfile -t first_page < <(page_digests)
expect_enabled 前 "$mainmae_caption" false
expect_enabled 次 "$mainstep_caption" true

# 次: six other pictures, and the way back open.
page_changed() {
    page_of_pictures_shown || return 1
    mapfile -t now < <(page_digests)
    local i
    for i in 0 1 2 3 4 5; do
        [[ "${now[i]}" != "${first_page[i]}" ]] || { seen="cell $i still shows ${page1[i]}"; return 1; }
    done
}
click $mainstep_at
eventually page_changed || fail "次 did not show the next page: $seen"
expect_enabled 前 "$mainmae_caption" true
expect_enabled 次 "$mainstep_caption" true

# 前: the first page again, pixel for pixel.
first_page_again() {
    page_of_pictures_shown || return 1
    mapfile -t now < <(page_digests)
    [[ "${now[*]}" == "${first_page[*]}" ]] || { seen="the cells differ from the first page"; return 1; }
}
click $mainmae_at
eventually first_page_again || fail "前 did not bring the first page back: $seen"
expect_enabled 前 "$mainmae_caption" false

# A click selects: its caption alone turns red.
red_captions() {
    measure same "$red" "$(boxes_of picture_caption_box 0 5)"
    seen="red in the captions: ${counts[*]}"
}
only_caption_red() {
    local selected="$1" i
    red_captions
    for i in 0 1 2 3 4 5; do
        if (( i == selected )); then (( counts[i] > 1000 )) || return 1; else (( counts[i] == 0 )) || return 1; fi
    done
}
for cell in 0 2; do
    click $(centre_of "$(picture_box "$cell")")
    eventually only_caption_red "$cell" || fail "clicking cell $cell (${page1[cell]}) did not make its caption alone red: $seen"
done

# A double-click starts the picture program with the cell's path as one argument, and
# leaves nothing selected.
expected_launches="picture"$'\n'"$folder/${page1[blank_cell]}.BMP"
launched() { [[ -f "$launches" && "$(cat "$launches")" == "$expected_launches" ]]; }
double_click $(centre_of "$(picture_box "$blank_cell")")
eventually launched || fail "the double-click started the program with: $(cat "$launches" 2>/dev/null || echo nothing)"
no_caption_red() { only_caption_red -1; }
eventually no_caption_red || fail "a caption stayed red after the double-click: $seen"

# --- the icon view, through the menu ---

# The drop-down is a window of its own below its title; it has no mnemonics, but the arrow
# keys reach its last item.
drop_down() {
    local window X Y WIDTH HEIGHT
    for window in $(xdotool search --onlyvisible --pid "$program" 2>/dev/null); do
        [[ "$window" == "$main" ]] && continue
        eval "$(xdotool getwindowgeometry --shell "$window" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
        (( X <= change_view_x && change_view_x < X + WIDTH && Y >= client_top - 2 )) && return 0
    done
    return 1
}
xdotool mousemove --sync "$change_view_x" $((client_top / 2)) click 1
eventually drop_down || fail "clicking the menu title at $change_view_x did not drop its menu down"
xdotool key Up Return
eventually shown "画像->icon" || fail "no question before switching to the icon view"
box="$(visible_window "画像->icon")"
xdotool windowfocus --sync "$box"
xdotool key Return
eventually gone "画像->icon" || fail "Return did not answer the question"
eventually titled "Pixolo (icon)" || fail "Yes did not switch to the icon view: $(xprop -id "$main" _NET_WM_NAME)"

grid_empty() {
    measure other "$face" "$grid_area"
    seen="ink in the grid: ${counts[0]}"
    (( counts[0] == 0 ))
}
eventually grid_empty || fail "the picture cells stayed after the switch: $seen"

# Icons in the first `filled` cells, with their names under them; the rest empty.
icons_shown() {
    local filled="$1" i
    measure other "$face" "$(boxes_of icon_box 0 39)" "$(boxes_of icon_caption_box 0 39)"
    seen="icon ink ${counts[*]:0:40}; caption ink ${counts[*]:40:40}"
    for ((i = 0; i < 40; ++i)); do
        if (( i < filled )); then
            (( counts[i] >= 300 && counts[i + 40] >= 30 )) || return 1
        else
            (( counts[i] == 0 && counts[i + 40] == 0 )) || return 1
        fi
    done
}
click $mainok_at
eventually icons_shown 40 || fail "All Select did not fill the 8 x 5 grid with icons: $seen"
keep_main_window "$icon_shot"
expect_enabled 次 "$mainstep_caption" true

click $mainstep_at
eventually icons_shown $((icon_count - 40)) || fail "次 did not show the last $((icon_count - 40)) icons: $seen"
expect_enabled 次 "$mainstep_caption" false
expect_enabled 前 "$mainmae_caption" true

# The icon program is the second setting.
expected_launches+=$'\n'"icon"$'\n'"$folder/ICON41.ICO"
double_click $(centre_of "$(icon_box 0)")
eventually launched || fail "double-clicking ICON41 gave the programs started: $(cat "$launches")"
kill -0 "$program" 2>/dev/null || fail "the program ended"
echo "e2e/browse: pages, selection, launches and both views as expected; screens: $picture_shot $icon_shot"
