#!/usr/bin/env bash
# pixolo-picture as a measuring tool: one line for each file in the order given, each picture
# fitted by the cell's own arithmetic (a tall picture's width in whole steps of 100 twips,
# which a plain proportional fit would not give), its drawing saved at the size it reports,
# and failures told apart from successes in the exit status.
#   picture.sh PICTURE_TOOL SAMPLES_TOOL
set -euo pipefail

tool="$1" samples="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$samples" "$work/samples" >/dev/null
echo "not a picture" >"$work/NOTES.BMP"
export QT_QPA_PLATFORM=offscreen

failures=0
check() {  # what, expected, actual
    if [[ "$2" != "$3" ]]; then
        printf 'FAIL %s\n  expected: %s\n  actual:   %s\n' "$1" "$2" "$3"
        failures=$((failures + 1))
    fi
}

# The width and height a PNG file's header gives.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $3 * 256 + $4, $7 * 256 + $8 }'; }

s="$work/samples"
status=0
lines="$("$tool" --fit 153x140 --png "$work/drawn" "$s/TOWER.BMP" "$s/SUNSET.BMP" "$s/POSTER.WMF" "$s/TINY.BMP" \
    "$work/NOTES.BMP" "$work/missing.bmp" "$s/ICON01.ICO" 2>/dev/null)" || status=$?
check "lines in the order given" "ok bitmap 120x600 drawn 27x140
ok bitmap 640x480 drawn 153x115
ok metafile 300x420 drawn 100x140
ok bitmap 64x48 drawn 64x48
fail other: unknown_format
fail other: cannot_open_file
ok icon 32x32 drawn 32x32" "$lines"
check "a failed file fails the run" 1 "$status"
for drawn in TOWER.BMP:27x140 SUNSET.BMP:153x115 POSTER.WMF:100x140 TINY.BMP:64x48 ICON01.ICO:32x32; do
    name="${drawn%%:*}"
    check "$name drawn at the size reported" "${drawn#*:}" "$(png_size "$work/drawn/$name.png" 2>/dev/null || true)"
done
check "no drawing for a file that failed" "" "$(ls "$work/drawn" | grep -i -e notes -e missing || true)"

status=0
"$tool" --fit 153x140 --png "$work/one.png" "$s/RINGS.BMP" >/dev/null 2>&1 || status=$?
check "one file: OUT is the drawing" "0 140x140" "$status $(png_size "$work/one.png")"
check "one file at natural size" "ok bitmap 200x200" "$("$tool" "$s/RINGS.BMP" 2>/dev/null)"

status=0
"$tool" --fit 153x140 --png "$work/twice" "$s/RINGS.BMP" "$s/../samples/RINGS.BMP" >/dev/null 2>&1 || status=$?
check "two drawings of one name into one folder are refused" 2 "$status"

((failures == 0)) && echo "picture tool: every check passed"
exit $((failures > 0))
