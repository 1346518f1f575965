#!/usr/bin/env bash
# The include graph of src/ points only down: every folder may include the folders of lower
# floors, never its own floor's neighbours or anything above it, and only the Qt binding and
# main.cpp see Qt Widgets. Prints each include that breaks this, and fails if there is one.
set -euo pipefail

src="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../src" && pwd)"

# The floors, from the ground up. fileops stands above browse: a delete refills the page.
floor_of() {
    case "$1" in
        platform/base) echo 0 ;;
        platform/picture | platform/system) echo 1 ;;
        platform/ui) echo 2 ;;
        platform/headless | platform/qt) echo 3 ;;
        program) echo 4 ;;
        browse | settings | slideshow | about) echo 5 ;;
        fileops) echo 6 ;;
        app) echo 7 ;;
        main.cpp) echo 8 ;;
        *) echo "unknown" ;;
    esac
}

room_of() {
    case "$1" in
        platform/*) echo "$1" | cut -d/ -f1-2 ;;
        */*) echo "${1%%/*}" ;;
        *) echo "$1" ;;
    esac
}

faults=0
while IFS=: read -r file _ header; do
    from="$(room_of "${file#"$src"/}")"
    to="$(room_of "$header")"
    [[ "$from" == "$to" ]] && continue
    from_floor="$(floor_of "$from")" to_floor="$(floor_of "$to")"
    if [[ "$from_floor" == unknown || "$to_floor" == unknown || "$to_floor" -ge "$from_floor" ]]; then
        echo "layers: ${file#"$src"/} includes $header ($from on floor $from_floor, $to on floor $to_floor)"
        faults=$((faults + 1))
    fi
done < <(grep -rHnoE '^#include "[^"]+"' "$src" --include='*.h' --include='*.cpp' | sed -E 's/#include "([^"]+)"/\1/')

while IFS=: read -r file _ header; do
    case "${file#"$src"/}" in platform/qt/* | main.cpp) continue ;; esac
    echo "layers: ${file#"$src"/} includes the Qt Widgets header $header"
    faults=$((faults + 1))
done < <(grep -rHnoE '^#include <(QtWidgets/)?(QApplication|QWidget|QMainWindow|QDialog|QLabel|QPushButton|QMessageBox|QLineEdit|QComboBox|QListView|QScrollBar|QStyle[A-Za-z]*|QMenu[A-Za-z]*|QAbstract[A-Za-z]*|QtWidgets)>' "$src" --include='*.h' --include='*.cpp' | sed -E 's/#include <([^>]+)>/\1/')

((faults == 0)) && echo "layers: every include points down"
exit $((faults > 0))
