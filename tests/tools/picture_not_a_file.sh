#!/usr/bin/env bash
# pixolo-picture on names that are no picture files: a FIFO without a writer, a folder, a
# device. Each must be refused at once with its reason, never waited on.
set -euo pipefail

tool="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
mkfifo "$dir/fifo.bmp"
mkdir "$dir/folder.bmp"

status=0
for name in "$dir/fifo.bmp" "$dir/folder.bmp" /dev/zero; do
    said="$(timeout 20 "$tool" "$name")" && code=0 || code=$?
    if [[ "$code" -ne 1 || "$said" != "fail other: not_a_regular_file" ]]; then
        echo "picture_not_a_file: $name: exit $code, said \"$said\" (124 is a hang cut short)"
        status=1
    fi
done
exit $status
