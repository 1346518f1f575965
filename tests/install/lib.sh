# What the install and package tests share; sourced.

# Ends the test as skipped, 77 being its SKIP_RETURN_CODE, unless every tool is installed.
#   require_tools TEST TOOL...
require_tools() {
    local test="$1" tool
    shift
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null; then
            echo "$test: skipped, $tool is not installed (scripts/setup.sh installs it)"
            exit 77
        fi
    done
}

# The files an installation holds, one a line in C order, relative to its prefix.
#   installed_layout APP_ID
installed_layout() {
    local id="$1" size
    {
        echo bin/pixolo
        echo "share/applications/$id.desktop"
        for size in 16 24 32 48 64 128 256; do echo "share/icons/hicolor/${size}x${size}/apps/$id.png"; done
        echo "share/icons/hicolor/scalable/apps/$id.svg"
        echo share/doc/pixolo/copyright
        echo share/man/man1/pixolo.1.gz
        echo "share/metainfo/$id.metainfo.xml"
    } | LC_ALL=C sort
}
