# What every end-to-end script shares, sourced after it has set `name` (e2e/...) and `work`
# (its temporary folder) and before it starts the program, whose pid goes into `program`.

# Window titles are UTF-8; xdotool reads them through the locale.
export LC_ALL=C.UTF-8
# The program must go to the virtual display, whatever the caller's tests run on.
unset QT_QPA_PLATFORM

program=""
finish() {
    [[ -n "$program" ]] && kill "$program" 2>/dev/null
    rm -rf "$work"
}
trap finish EXIT

# Ends the test, keeping the folder with a picture of the screen for the one who looks.
fail() {
    echo "$name: $*" >&2
    import -window root "$work/failed.png" 2>/dev/null && echo "screen at the failure: $work/failed.png" >&2
    trap - EXIT
    [[ -n "$program" ]] && kill "$program" 2>/dev/null
    exit 1
}

# Polls for up to ten seconds; nothing the program does on its own takes longer than the
# 2 s splash.
eventually() {
    for _ in $(seq 100); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

visible_window() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1; }
shown() { [[ -n "$(visible_window "$1")" ]]; }
gone() { ! shown "$1"; }
