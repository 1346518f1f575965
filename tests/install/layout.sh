# The files an installation holds, one a line in C order, relative to its prefix; sourced by
# the install and package tests, which both hold a build to it.
#   installed_layout APP_ID
installed_layout() {
    local id="$1" size
    {
        echo bin/pixolo
        echo "share/applications/$id.desktop"
        for size in 16 24 32 48 64 128 256; do echo "share/icons/hicolor/${size}x${size}/apps/$id.png"; done
        echo "share/icons/hicolor/scalable/apps/$id.svg"
        echo share/man/man1/pixolo.1
        echo "share/metainfo/$id.metainfo.xml"
    } | LC_ALL=C sort
}
