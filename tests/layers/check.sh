#!/usr/bin/env bash
# The include graph of src/ points only down: every folder may include the folders of lower
# floors, never its own floor's neighbours or anything above it, and only the Qt binding and
# main.cpp see Qt Widgets. Prints each include that breaks this, and fails if there is one.
set -euo pipefail

src="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../src" && pwd)"
cd "$src"

# Every include of the tree as FILE QUOTE HEADER, one a line, read by one awk: the check is one
# pass. QUOTE is " for the program's own headers, < for the system's and Qt's.
grep -rHoE '^#include ("[^"]+"|<[^>]+>)' . --include='*.h' --include='*.cpp' |
    sed -E 's|^\./||; s|:#include ([<"])([^">]+)[">]$| \1 \2|' |
    awk '
    # The floors, from the ground up. Inside platform/picture the decoders stand on what every
    # decoder reads with and the pixel loops, the icon and the metafile on the bitmap, and the
    # picture core (the picture, its loading, the formats, the drawing pool) on all of them.
    # fileops stands above browse: a delete refills the page.
    BEGIN {
        floor["platform/base"] = 0
        floor["platform/system"] = 1
        floor["platform/picture/decoder"] = 1
        floor["platform/picture/pixels"] = 2
        floor["platform/picture/bmp"] = 3
        floor["platform/picture/ico"] = 4
        floor["platform/picture/wmf"] = 4
        floor["platform/picture"] = 5
        floor["platform/ui"] = 6
        floor["platform/headless"] = 7
        floor["platform/qt"] = 7
        floor["program"] = 8
        floor["browse"] = 9; floor["settings"] = 9; floor["slideshow"] = 9; floor["about"] = 9
        floor["fileops"] = 10
        floor["app"] = 11
        floor["main.cpp"] = 12
        widgets = "^(QtWidgets/)?(QApplication|QWidget|QMainWindow|QDialog|QLabel|QPushButton|QMessageBox|QLineEdit|QComboBox|QListView|QScrollBar|QStyle[A-Za-z]*|QMenu[A-Za-z]*|QAbstract[A-Za-z]*|QtWidgets)$"
        faults = 0
    }
    # The room of a file or header: its folder, two deep under platform/, three under
    # platform/picture/ where the file stands in a room of its own.
    function room_of(path,    parts, n) {
        n = split(path, parts, "/")
        if (parts[1] == "platform" && parts[2] == "picture" && n > 3) return "platform/picture/" parts[3]
        if (parts[1] == "platform") return "platform/" parts[2]
        if (n > 1) return parts[1]
        return path
    }
    function floor_of(room) { return (room in floor) ? floor[room] : "unknown" }
    {
        file = $1; own = ($2 == "\""); header = $3
        if (!own) {
            if (header ~ widgets && file !~ /^platform\/qt\// && file != "main.cpp") {
                print "layers: " file " includes the Qt Widgets header " header
                faults++
            }
            next
        }
        from = room_of(file); to = room_of(header)
        if (from == to) next
        f = floor_of(from); t = floor_of(to)
        if (f == "unknown" || t == "unknown" || t >= f) {
            print "layers: " file " includes " header " (" from " on floor " f ", " to " on floor " t ")"
            faults++
        }
    }
    END {
        if (faults == 0) print "layers: every include points down"
        exit faults > 0
    }'
