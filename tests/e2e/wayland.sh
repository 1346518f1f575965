#!/usr/bin/env bash
# The real program on Qt's own Wayland platform, on a headless sway of the test's own, as a
# user who is not root (root's tests run it as nobody), driven by the keys a user presses
# (wtype, through the compositor's virtual-keyboard protocol). From the client's side of the
# protocol (WAYLAND_DEBUG=client): every toplevel says the application id, each window
# opened over another names that window's toplevel as its parent (the browse dialog the
# settings dialog's, the others the main window's), the slide show asks for full screen,
# and the splash stands two seconds from its first frame. A picture copied to the
# clipboard is read back by wl-paste, and the exit question ends the program.
#
#   wayland.sh PIXOLO SAMPLES_TOOL [SHOTS]
# Each window is kept over the main window as SHOTS/e2e-wayland-FORM.png, SHOTS the current
# directory (the build tree, under ctest) unless given.
set -euo pipefail

pixolo="$(realpath "$1")"
samples_tool="$(realpath "$2")"
shots="$(realpath -m "${3:-.}")"
work="$(mktemp -d -t pixolo-e2e.XXXXXX)"
readonly pixolo samples_tool shots work
readonly folder="$work/samples" protocol="$work/protocol.log"
readonly name=e2e/wayland
# shellcheck source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
unset DISPLAY

for tool in sway swaymsg wtype grim wl-paste identify setpriv; do
    if ! command -v "$tool" >/dev/null; then
        echo "$name: skipped, $tool is not installed (scripts/setup.sh installs it)"
        exit "$skipped"
    fi
done
if ! ls /usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so >/dev/null 2>&1; then
    echo "$name: skipped, Qt's Wayland plugin is not installed (scripts/setup.sh installs qt6-wayland)"
    exit "$skipped"
fi

# The compositor and every client run as one user who is not root, on copies of the
# programs that the user can reach wherever the build lies.
as_user=()
mkdir "$work/bin"
cp "$pixolo" "$samples_tool" "$work/bin/"
if ((EUID == 0)); then
    as_user=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups --)
    chown -R nobody "$work"
fi
# A function, so never started in the background: its process id would be a shell's.
run() { "${as_user[@]}" "$@"; }

# The screen at a failure, and the compositor's last words.
fail() {
    echo "$name: $*" >&2
    run grim "$work/failed.png" 2>/dev/null && echo "screen at the failure: $work/failed.png" >&2
    tail -n 5 "$desktop_files/sway.log" >&2 || true
    trap - EXIT
    stop_program
    stop_helpers
    exit 1
}

export HOME="$work" XDG_RUNTIME_DIR="$desktop_files/runtime" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1
export WLR_RENDERER=pixman
run mkdir -m 700 "$XDG_RUNTIME_DIR"
cat >"$desktop_files/sway.conf" <<'EOF'
xwayland disable
output HEADLESS-1 resolution 1024x768
EOF
"${as_user[@]}" sway --config "$desktop_files/sway.conf" >"$desktop_files/sway.log" 2>&1 &
helpers+=($!)
socket_of() { compgen -G "$XDG_RUNTIME_DIR/$1" | head -n 1; }
sway_ready() { [[ -n "$(socket_of 'wayland-*[0-9]')" && -n "$(socket_of 'sway-ipc.*.sock')" ]]; }
eventually sway_ready || fail "sway did not start"
WAYLAND_DISPLAY="$(basename "$(socket_of 'wayland-*[0-9]')")" SWAYSOCK="$(socket_of 'sway-ipc.*.sock')"
export WAYLAND_DISPLAY SWAYSOCK
# A keyboard that stays: each wtype is a keyboard of its own, which the program only takes
# once the seat has one.
"${as_user[@]}" wtype -s 3600000 &
helpers+=($!)
keyboard_seen() { run swaymsg -t get_inputs | grep -q '"type": "keyboard"'; }
eventually keyboard_seen || fail "the seat has no keyboard"

run "$work/bin/$(basename "$samples_tool")" "$folder" >/dev/null || fail "the samples tool failed"

# The menus by the keyboard: Alt takes the menu bar to " File "; RIGHTS steps on to a title,
# then the keys given open the menu and pick the item.
keys() {
    local arguments=() key
    for key in "$@"; do arguments+=(-k "$key"); done
    run wtype "${arguments[@]}"
}
menu() {
    local rights="$1" steps=()
    shift
    eventually focused "$main_title" || fail "the main window does not have the keyboard"
    for _ in $(seq "$rights"); do steps+=(Right); done
    keys Alt_L "${steps[@]}" "$@"
}

# --- what the program said to the compositor ---

# What the log says of the newest toplevel titled TITLE: "ID PARENT SIZE FIRST END KEYS",
# its object, its parent's object or "none", "fullscreen" or "windowed", the milliseconds of
# the log at its first frame and at its end, "-" for none yet (the log pads them with blanks
# on the left, to seven digits before the point), and whether the keyboard is "focused" on
# it or "elsewhere". The client reuses the
# numbers of objects it has destroyed: each toplevel is known by the count of those made
# before it.
toplevel() {
    awk -v title="$1" '
        function id_in(text) { sub(/.*@/, "", text); return text }
        function ms(  time) { time = $0; sub(/^\[ */, "", time); sub(/\].*/, "", time); return time }
        match($0, /get_xdg_surface\(new id xdg_surface@[0-9]+, wl_surface@[0-9]+/) {
            split(substr($0, RSTART, RLENGTH), ids, "[@,]"); surface_of[ids[2]] = ids[4]
        }
        match($0, /xdg_surface@[0-9]+\.get_toplevel\(new id xdg_toplevel@[0-9]+/) {
            split(substr($0, RSTART, RLENGTH), ids, "[@.(]"); id = id_in(substr($0, RSTART, RLENGTH))
            t = ++made; made_as[id] = t; object[t] = id; framed_by[surface_of[ids[2]]] = t
            parent[t] = "none"; size[t] = "windowed"; first[t] = "-"; end[t] = "-"
        }
        match($0, /-> wl_surface@[0-9]+\.attach\(wl_buffer@/) {
            surface = substr($0, RSTART + 14); sub(/\..*/, "", surface); t = framed_by[surface]
            if (t != "" && first[t] == "-") first[t] = ms()
        }
        match($0, /wl_keyboard@[0-9]+\.enter\([0-9]+, wl_surface@[0-9]+/) {
            focus = framed_by[id_in(substr($0, RSTART, RLENGTH))]
        }
        $0 ~ /wl_keyboard@[0-9]+\.leave\(/ { focus = "" }
        match($0, /-> xdg_toplevel@[0-9]+\./) {
            t = made_as[substr($0, RSTART + 16, RLENGTH - 17)]
            if (match($0, /set_parent\(xdg_toplevel@[0-9]+/)) parent[t] = id_in(substr($0, RSTART, RLENGTH))
            if ($0 ~ /set_fullscreen\(/) size[t] = "fullscreen"
            if ($0 ~ /\.destroy\(\)/) end[t] = ms()
            if (index($0, ".set_title(\"" title "\")")) found = t
        }
        END {
            if (found != "")
                print object[found], parent[found], size[found], first[found], end[found], found == focus ? "focused" : "elsewhere"
        }' "$protocol"
}
app_ids() { grep -o 'set_app_id("[^"]*")' "$protocol" | sort -u; }

drawn() {
    local first end
    read -r _ _ _ first end _ < <(toplevel "$1") && [[ "$first" != - && "$end" == - ]]
}
closed() {
    local end
    ! read -r _ _ _ _ end _ < <(toplevel "$1") || [[ "$end" != - ]]
}
# Keys go to the window the keyboard is on: a window just drawn may not have it yet.
focused() {
    local keys
    read -r _ _ _ _ _ keys < <(toplevel "$1") && [[ "$keys" == focused ]]
}
# What the log says of the window titled TITLE, for a failure to name the state that did not come.
told() {
    local id first end keys
    read -r id _ _ first end keys < <(toplevel "$1") || { echo "$1: no toplevel"; return; }
    echo "$1: xdg_toplevel@$id, first frame at $first, end at $end, keyboard $keys"
}
# Until it is waited for, a program that has ended stays a zombie: state "Z", after its name.
ended() {
    local state
    state="$(sed 's/.*) //' "/proc/$program/stat" 2>/dev/null)"
    [[ -z "$state" || "$state" == Z* ]]
}

# Whether the window titled TITLE stands over OWNER's toplevel, full screen or windowed;
# its picture goes to the shots.
owned() {
    local title="$1" owner="$2" size="$3" form="$4" id parent shown
    read -r id parent shown _ < <(toplevel "$title")
    seen="$title is xdg_toplevel@$id, parent $parent, $shown"
    [[ "$parent $shown" == "$owner $size" ]] || return 1
    run grim "$work/shot.png" && cp "$work/shot.png" "$shots/e2e-wayland-$form.png"
}

check_owned() {
    local title="$1" owner="$2" state="$3" form="$4"
    eventually drawn "$title" || fail "$title did not open"
    eventually focused "$title" || fail "$title did not get the keyboard"
    eventually owned "$title" "$owner" "$state" "$form" || fail "$seen, expected parent $owner, $state"
}
# Escape on window TITLE; the keyboard goes back to OWNER, the main window unless given.
close_with_escape() {
    keys Escape
    eventually closed "$1" || fail "$1 stayed open after Escape"
    eventually focused "${2:-$main_title}" || fail "${2:-$main_title} did not get the keyboard back"
}

# --- the session ---

seen=""
cd "$folder"
# A picture named on the command line comes up selected, ready to be copied.
"${as_user[@]}" env QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client "$work/bin/pixolo" "$folder/MANDEL.BMP" 2>"$protocol" &
program=$!
readonly main_title="Pixolo (画像)"
main_up() { drawn "$main_title" && closed Form1 && focused "$main_title" && read -r main _ < <(toplevel "$main_title"); }
main=""
eventually main_up || fail "no main window after the splash; $(told "$main_title"); $(told Form1)$(ended && echo "; the program has ended")"

[[ "$(app_ids)" == 'set_app_id("org.pixolo.Pixolo")' ]] || fail "the toplevels' application ids: $(app_ids)"
read -r _ _ _ first end < <(toplevel Form1)
splash_time="$(awk -v first="$first" -v end="$end" 'BEGIN { printf "%.1f", end - first }')"
awk -v time="$splash_time" 'BEGIN { exit !(time >= 2000) }' || fail "the splash stood $splash_time ms from its first frame"

menu 3 space  # " About", a command on the bar itself
check_owned ABOUT "$main" windowed about
close_with_escape ABOUT

menu 0 Down Down Return  # " move/copy "
check_owned "ﾌｧｲﾙ移動/ｺﾋﾟｰ" "$main" windowed move-copy
close_with_escape "ﾌｧｲﾙ移動/ｺﾋﾟｰ"

menu 2 Down Return  # " Slide_Show "
check_owned "Slide Show" "$main" fullscreen slide-show
close_with_escape "Slide Show"

menu 2 Down Up Return  # " 環境設定 "
check_owned "環境設定" "$main" windowed settings
read -r settings _ < <(toplevel "環境設定")
# " 参照 " beside the picture program is the fourth in the dialog's focus order.
keys Tab Tab Tab space
check_owned "参照" "$settings" windowed browse
close_with_escape "参照" "環境設定"
close_with_escape "環境設定"

# " ｸﾘｯﾌﾟﾎﾞｰﾄﾞへｺﾋﾟｰ ", the first item of " File ".
menu 0 Down Return
offered() { run wl-paste --list-types 2>/dev/null | grep -qx image/png; }
eventually offered || fail "the clipboard offers no PNG: $(run wl-paste --list-types 2>&1)"
run wl-paste --type image/png >"$work/pasted.png" || fail "wl-paste read nothing"
pasted="$(identify -format '%m %wx%h' "$work/pasted.png")" original="$(identify -format '%wx%h' "$folder/MANDEL.BMP")"
[[ "$pasted" == "PNG $original" ]] || fail "the clipboard held $pasted, not MANDEL.BMP's $original"

# " Exit", the last item of " File ", asks first, over the main window; Yes ends the program.
menu 0 Down Up Return
check_owned "確認" "$main" windowed exit-question
keys Return
eventually ended || fail "the program did not end after Yes"
status=0
wait "$program" || status=$?
program=""
((status == 0)) || fail "the program ended with status $status"

echo "e2e/wayland: every window owned by the one it was opened over, the splash ${splash_time} ms, the picture pasted back"
