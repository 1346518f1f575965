#!/usr/bin/env bash
# The real binary's command line with no display at all: --help and --version print and end
# with status 0 before anything needs a window system; a wrong line or a path that names
# nothing says so on stderr and ends with status 2; a start that needs a window says in one
# line that there is no display.
#
#   command_line.sh PIXOLO VERSION
set -euo pipefail

pixolo="$1" version="$2"
work="$(mktemp -d -t pixolo-cli.XXXXXX)"
trap 'rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

fail() { echo "e2e/command_line: $*" >&2; exit 1; }

# Runs the program with the arguments; leaves its status, stdout and stderr behind.
run() {
    status=0
    "$pixolo" "$@" >"$work/out" 2>"$work/err" || status=$?
    out="$(cat "$work/out")" err="$(cat "$work/err")"
}

readonly usage="Usage: pixolo [--help] [--version] [FOLDER | FILE]"

run --help
[[ "$status" == 0 ]] || fail "--help ended with $status: $err"
[[ "$out" == "$usage"* && -z "$err" ]] || fail "--help printed: $out / $err"

run --version
[[ "$status" == 0 && "$out" == "pixolo $version" && -z "$err" ]] || fail "--version: $status, $out / $err"

run --frobnicate
[[ "$status" == 2 && -z "$out" ]] || fail "an unknown option ended with $status: $out"
[[ "$err" == "pixolo: unknown option '--frobnicate'"$'\n'"$usage" ]] || fail "an unknown option said: $err"

run "$work" "$work"
[[ "$status" == 2 && "$err" == *"one folder or file at most"*"$usage" ]] || fail "two paths: $status, $err"

run "$work/GONE.BMP"
[[ "$status" == 2 && "$err" == "pixolo: $work/GONE.BMP: No such file or directory" ]] || fail "a missing file: $status, $err"

run "$work"
[[ "$status" == 1 && "$err" == "pixolo: no display to show windows on"* ]] || fail "no display: $status, $err"

echo "e2e/command_line: help, version, refusals and their statuses as expected, with no display"
