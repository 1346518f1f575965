#!/usr/bin/env bash
# Opens every window of the real program from its main window under openbox, by the keys a
# user presses: each names the window it was opened over in WM_TRANSIENT_FOR (the browse
# dialog the settings dialog, the others the main window), and each dialog is a dialog to
# the window manager with no maximise. A click on the main window leaves the settings dialog
# above it; openbox still minimises a dialog, and then takes its owner along, so that
# activating the main window brings both back.
#
#   owned_windows.sh PIXOLO SAMPLES_TOOL
set -euo pipefail

readonly screen=1024x768

pixolo="$(realpath "$1")"
samples_tool="$(realpath "$2")"
work="$(mktemp -d -t pixolo-e2e.XXXXXX)"
readonly pixolo samples_tool work
readonly folder="$work/samples"
readonly name=e2e/owned_windows
# shellcheck source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
require openbox xdotool xprop
start_x_server "$screen"
start_window_manager
"$samples_tool" "$folder" || fail "the samples tool failed"

# The menus by the keyboard: Alt takes the menu bar to " File "; RIGHTS steps on to a title,
# then the keys given open the menu and pick the item.
menu() {
    local rights="$1"
    shift
    eventually active "$main" || fail "the main window is not active"
    xdotool key alt
    for _ in $(seq "$rights"); do xdotool key Right; done
    xdotool key "$@"
}
open_move_copy() { menu 0 Down Down Return; }
open_slide_show() { menu 2 Down Return; }
open_settings() { menu 2 Down Up Return; }
# " About" is a command on the bar itself, which Space gives; Return there is the main
# window's key for the selected cell.
open_about() { menu 3 space; }

# Keys go to the active window: a window just shown may not be active yet.
active() { [[ "$(xprop -root _NET_ACTIVE_WINDOW | awk '{ print $NF }')" == "$(hex "$1")" ]]; }
owner_of() { xprop -id "$1" WM_TRANSIENT_FOR | awk '/window id/ { print $NF }'; }
hex() { printf '0x%x' "$1"; }
first_type() { xprop -id "$1" _NET_WM_WINDOW_TYPE | awk -F'= ' '{ split($2, types, ", "); print types[1] }'; }
allowed() { xprop -id "$1" _NET_WM_ALLOWED_ACTIONS; }
state_of() { xprop -id "$1" WM_STATE | awk '/window state/ { print $NF }'; }
in_state() { [[ "$(state_of "$1")" == "$2" ]]; }
# The windows openbox manages, bottom first.
stacking() { xprop -root _NET_CLIENT_LIST_STACKING | awk -F'# ' '{ gsub(/,/, ""); print $2 }'; }
above() {
    local order
    order=" $(stacking) "
    [[ "$order" == *" $(hex "$2") "*"$(hex "$1") "* ]]
}

# Whether window TITLE was opened over OWNER, and is a dialog that cannot be maximised.
check_owned() {
    local title="$1" owner="$2" window type
    eventually shown "$title" || fail "no window $title"
    window="$(visible_window "$title")"
    [[ "$(owner_of "$window")" == "$(hex "$owner")" ]] ||
        fail "$title is transient for $(owner_of "$window"), not for $(hex "$owner")"
    eventually active "$window" || fail "$title is not active"
    type="$(first_type "$window")"
    [[ "$type" == _NET_WM_WINDOW_TYPE_DIALOG ]] || fail "$title is a $type, not a dialog"
    [[ "$(allowed "$window")" != *MAXIMIZE* ]] ||
        fail "$title may be maximised: $(allowed "$window")"
    echo "$window"
}
# Escape on window TITLE; OWNER, the main window unless given, is active again.
close_with_escape() {
    xdotool key Escape
    eventually gone "$1" || fail "$1 stayed open after Escape"
    eventually active "${2:-$main}" || fail "the window $1 was opened over is not active again"
}

cd "$folder"
# A picture named on the command line comes up selected, ready to be moved or copied.
"$pixolo" "$folder/MANDEL.BMP" &
program=$!
eventually shown "Pixolo .*" || fail "no main window"
eventually gone "Form1" || fail "the splash stayed"
main="$(visible_window "Pixolo .*")"
[[ -z "$(owner_of "$main")" ]] || fail "the main window is transient for $(owner_of "$main")"

open_about
check_owned ABOUT "$main" >/dev/null
close_with_escape ABOUT

open_move_copy
check_owned "ﾌｧｲﾙ移動/ｺﾋﾟｰ" "$main" >/dev/null
close_with_escape "ﾌｧｲﾙ移動/ｺﾋﾟｰ"

open_slide_show
check_owned "Slide Show" "$main" >/dev/null
close_with_escape "Slide Show"

open_settings
settings="$(check_owned "環境設定" "$main")"
# " 参照 " beside the picture program is the fourth in the dialog's focus order.
xdotool key Tab Tab Tab space
check_owned "参照" "$settings" >/dev/null
close_with_escape "参照" "$settings"

# The main window's title bar takes the click; the dialog stays on top.
read -r x y _ _ < <(placement "$main")
xdotool mousemove --sync $((x + 100)) $((y - 8)) click 1
settings_on_top() { above "$settings" "$main"; }
eventually settings_on_top || fail "a click on the main window put it above the settings dialog: $(stacking)"

xdotool windowminimize "$settings"
eventually in_state "$main" Iconic || fail "the settings dialog went alone: the main window is $(state_of "$main")"
xdotool windowactivate "$main"
eventually in_state "$settings" Normal || fail "the settings dialog stayed hidden: $(state_of "$settings")"
eventually in_state "$main" Normal || fail "the main window stayed hidden: $(state_of "$main")"
close_with_escape "環境設定"
echo "e2e/owned_windows: every window transient for the one it was opened over, under openbox"
