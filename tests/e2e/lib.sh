# What every end-to-end script shares, sourced after it has set `name` (e2e/...) and `work`
# (its temporary folder) and before it starts the program, whose pid goes into `program`.
# Each script runs its own X server and whatever else the desktop needs, started here and
# ended by their process ids when the script ends, however it ends.

readonly skipped=77  # the tests' SKIP_RETURN_CODE
readonly e2e_folder="$(realpath "$(dirname "${BASH_SOURCE[0]}")")"

# Window titles are UTF-8; xdotool reads them through the locale.
export LC_ALL=C.UTF-8
# The program must go to the virtual display, whatever the caller's tests run on.
unset QT_QPA_PLATFORM

program=""
helpers=()  # the X server and the desktop's programs, in the order they were started
readonly desktop_files="$work/.desktop"  # their logs, settings and sockets
mkdir -p "$desktop_files"

# Waits for a process to end after asking it to; it may have ended already, or be held.
end() { kill "$1" 2>/dev/null && kill -CONT "$1" 2>/dev/null && wait "$1" 2>/dev/null || true; }

stop_program() {
    [[ -z "$program" ]] || end "$program"
    program=""
}

# Last started, first ended: the X server goes when nothing needs it any more.
stop_helpers() {
    local i
    for ((i = ${#helpers[@]} - 1; i >= 0; --i)); do
        end "${helpers[i]}"
    done
    helpers=()
}

finish() {
    stop_program
    stop_helpers
    rm -rf "$work"
}
trap finish EXIT
# A test that is stopped from outside tidies up as well.
trap 'exit 143' TERM INT

# Ends the test, keeping the folder with a picture of the screen for the one who looks.
fail() {
    echo "$name: $*" >&2
    import -window root "$work/failed.png" 2>/dev/null && echo "screen at the failure: $work/failed.png" >&2
    trap - EXIT
    stop_program
    stop_helpers
    exit 1
}

# Skips the test unless every tool it names, and the X server, is installed.
require() {
    local tool
    for tool in Xvfb "$@"; do
        if ! command -v "$tool" >/dev/null; then
            echo "$name: skipped, $tool is not installed (scripts/setup.sh installs it)"
            exit "$skipped"
        fi
    done
}

# Waits until the state the command tests holds, looking again every tenth of a second.
# The minute is no measure of the program: it only keeps a state that never comes from
# hanging the test, and a loaded machine may stretch the wait far beyond the usual.
eventually() {
    local deadline=$((SECONDS + 60))
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}

# Runs the program one drawing at a time until the state the command tests holds, and keeps
# it stopped there, for a window that goes away on the program's own clock (the splash, a
# picture of the slide show) to be looked at while it is certainly up; `release` lets the
# program go on. Every drawing on the screen is followed by a look, so no state is missed.
# The program's clock runs on while it is held: a timer that falls due meanwhile fires as soon
# as it goes on, and may overtake a drawing still under way.
hold_when() {
    local to="$desktop_files/hold.in" from="$desktop_files/hold.out" log="$desktop_files/hold.log"
    local holder commands replies reply held=1
    rm -f "$to" "$from"
    mkfifo "$to" "$from"
    python3 "$e2e_folder/hold.py" "$program" <"$to" >"$from" 2>"$log" &
    holder=$!
    exec {commands}>"$to" {replies}<"$from"
    while read -r reply <&"$replies" && [[ "$reply" == held ]]; do
        if "$@"; then
            held=0
            break
        fi
        echo step >&"$commands"
    done
    exec {commands}>&- {replies}<&-
    wait "$holder" || true
    rm -f "$to" "$from"
    ((held == 0)) && return 0
    kill -CONT "$program" 2>/dev/null || true
    [[ ! -s "$log" ]] || echo "$name: $(tail -n 1 "$log")" >&2
    return 1
}
hold() { hold_when true; }
release() { kill -CONT "$program"; }

# Starts a helper that writes one line to descriptor 3 once it is ready, the X server its
# display number, the message bus its address, and puts that line into `ready`; the
# helper's output goes to LOG.
ready=""
start_when_ready() {
    local log="$1" fifo="$desktop_files/ready"
    shift
    rm -f "$fifo"
    mkfifo "$fifo"
    "$@" 3>"$fifo" >"$log" 2>&1 &
    helpers+=($!)
    read -r -t 30 ready <"$fifo" || ready=""
    rm -f "$fifo"
}

# A virtual X server of the test's own, SIZE as WIDTHxHEIGHT. The server picks a free
# display itself and tells its number: guessing one loses races with servers that other
# tests start at the same moment. It is not reset when its last client goes, which would
# turn away the next one that connects meanwhile (a window manager after a bare run).
start_x_server() {
    local log="$desktop_files/xvfb.log"
    start_when_ready "$log" Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset
    [[ -n "$ready" ]] || fail "the X server did not start: $(tail -n 3 "$log")"
    export DISPLAY=":$ready"
}

# openbox with its default theme, or with the settings file given; it reparents every
# window into a frame of its own.
window_manager=""
start_window_manager() {
    local options=(--sm-disable)
    [[ -z "${1:-}" ]] || options+=(--config-file "$1")
    openbox "${options[@]}" >"$desktop_files/openbox.log" 2>&1 &
    window_manager=$!
    helpers+=("$window_manager")
    eventually managed || fail "openbox did not start: $(tail -n 3 "$desktop_files/openbox.log")"
}
# The window manager announces itself on the root window; once it has gone the property
# stays, naming a window that is no more.
managed() { xprop -id "$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | awk '{ print $NF }')" _NET_WM_NAME >/dev/null 2>&1; }

stop_window_manager() {
    end "$window_manager"
    local i
    for i in "${!helpers[@]}"; do
        [[ "${helpers[i]}" != "$window_manager" ]] || unset 'helpers[i]'
    done
    helpers=("${helpers[@]}")
    window_manager=""
}

# Whether some client owns the X selection NAME.
selection_owned() {
    python3 - "$1" <<'EOF'
import ctypes, sys
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XInternAtom.restype = ctypes.c_ulong
x.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XGetSelectionOwner.restype = ctypes.c_ulong
display = x.XOpenDisplay(None)
sys.exit(0 if display and x.XGetSelectionOwner(display, x.XInternAtom(display, sys.argv[1].encode(), 0)) else 1)
EOF
}

# The clipboard manager of xfsettingsd, on a message bus of the test's own, with its
# settings in the test's folder: it takes what a program offers on the clipboard when the
# program hands it over on its way out, and serves it from then on.
start_clipboard_manager() {
    export XDG_CONFIG_HOME="$desktop_files/config" XDG_CACHE_HOME="$desktop_files/cache"
    export XDG_DATA_HOME="$desktop_files/data" XDG_RUNTIME_DIR="$desktop_files/runtime"
    mkdir -p -m 700 "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
    local log="$desktop_files/dbus.log"
    start_when_ready "$log" dbus-daemon --session --nofork --nopidfile --print-address=3
    [[ -n "$ready" ]] || fail "the message bus did not start: $(tail -n 3 "$log")"
    export DBUS_SESSION_BUS_ADDRESS="$ready"
    # No accessibility bus: it would start a bus of its own that outlives the test.
    NO_AT_BRIDGE=1 xfsettingsd --no-daemon --replace >"$desktop_files/xfsettingsd.log" 2>&1 &
    helpers+=($!)
    eventually selection_owned CLIPBOARD_MANAGER ||
        fail "no clipboard manager: $(tail -n 3 "$desktop_files/xfsettingsd.log")"
}

# The x of each menu title on a picture of the main window's inside, at its top left: the
# runs of ink across the top of the menu bar, far apart from each other (" File ",
# " Change_View ", " Option ", " About").
menu_title_centres() {
    convert "$1" -crop 640x12+0+3 +repage -alpha off -depth 8 rgb:- | od -An -v -tx1 -w3 |
        awk '
        toupper($1 $2 $3) != "C0C0C0" { inked[(NR - 1) % 640] = 1 }
        END {
            start = -1
            for (x = 0; x <= 640; ++x) {
                if (x in inked) { if (start < 0) start = x; last = x }
                else if (start >= 0 && x - last > 8) { print int((start + last) / 2); start = -1 }
            }
            if (start >= 0)
                print int((start + last) / 2)
        }'
}

# Whether the main window's menu bar is drawn, looking at the screen once more into FILE; the
# x of each of its four titles goes into `titles`.
menu_bar_drawn() {
    import -window root "$1"
    mapfile -t titles < <(menu_title_centres "$1")
    ((${#titles[@]} == 4))
}

# Whether the settings dialog, its inside at X Y on the screenshot FILE, shows its three
# fields filled in: white text boxes with the programs' names and the seconds in black.
settings_filled_in() {
    local x="$1" y="$2" file="$3" field left top width height ink paper
    for field in "120 480 3135 405" "120 1320 3135 405" "240 2880 495 405"; do
        read -r left top width height <<<"$field"
        read -r ink paper < <(convert "$file" -crop "$(((width + 7) / 15))x$(((height + 7) / 15))+$((x + (left + 7) / 15))+$((y + (top + 7) / 15))" \
            +repage -alpha off -depth 8 rgb:- | od -An -v -tx1 -w3 |
            awk '{ c = toupper($1 $2 $3) } c == "000000" { ++ink } c == "FFFFFF" { ++paper } END { print ink + 0, paper + 0 }')
        seen="field at $field: $ink black and $paper white pixels"
        ((ink > 20 && paper > 100)) || return 1
    done
}

# A drop-down menu is a window of its own beside the main window; its top is the menu bar's
# bottom, where the main window's controls begin.
drop_down_top() {
    local main window
    main="$(visible_window "Pixolo .*")"
    for window in $(xdotool search --onlyvisible --pid "$program" 2>/dev/null); do
        [[ "$window" == "$main" ]] && continue
        xdotool getwindowgeometry --shell "$window" | awk -F= '$1 == "Y" { print $2 }'
        return 0
    done
    return 1
}
dropped_down() { [[ -n "$(drop_down_top)" ]]; }

# "X Y WIDTH HEIGHT" of a window's inside on the screen, which xwininfo reads right, also
# under a window manager that reparents the window into a frame.
placement() {
    xwininfo -id "$1" | awk -F: '
        /Absolute upper-left X/ { x = $2 } /Absolute upper-left Y/ { y = $2 }
        /^ *Width/ { w = $2 } /^ *Height/ { h = $2 }
        END { print x + 0, y + 0, w + 0, h + 0 }'
}

visible_window() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1; }
shown() { [[ -n "$(visible_window "$1")" ]]; }
gone() { ! shown "$1"; }
