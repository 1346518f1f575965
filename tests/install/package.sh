#!/usr/bin/env bash
# Makes the Debian package from the build, as `cpack -G DEB` does, and reads it back with
# dpkg-deb: the installed layout under /usr, the program's version, and dependencies that
# hold both what dpkg-shlibdeps found in the program's libraries and what the program
# loads by name: Qt's X11 and Wayland plugins, its Japanese texts and the fonts; a compressed
# manual page, a copyright file and an entry naming /usr/bin/pixolo.
#
#   package.sh BUILD_DIR APP_ID VERSION
set -euo pipefail

# shellcheck source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
require_tools package cpack dpkg-deb dpkg-shlibdeps file

build="$1" id="$2" version="$3"
work="$(mktemp -d -t pixolo-package.XXXXXX)"
trap 'rm -rf "$work"' EXIT
fail() { echo "package: $*" >&2; exit 1; }

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" >cpack.log 2>&1) || fail "cpack failed: $(cat "$work/cpack.log")"
deb="$(ls "$work"/pixolo_"$version"_*.deb 2>/dev/null)" || fail "no package pixolo_${version}_*.deb: $(ls "$work")"

expected="$(installed_layout "$id" | sed 's|^|usr/|')"
actual="$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' | LC_ALL=C sort)"
[[ "$actual" == "$expected" ]] || fail "the package holds:"$'\n'"$actual"$'\n'"expected:"$'\n'"$expected"

[[ "$(dpkg-deb -f "$deb" Package) $(dpkg-deb -f "$deb" Version)" == "pixolo $version" ]] ||
    fail "the package is $(dpkg-deb -f "$deb" Package) $(dpkg-deb -f "$deb" Version)"
depends="$(dpkg-deb -f "$deb" Depends)"
for needed in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins qt6-wayland qt6-translations-l10n fonts-ipafont-gothic fonts-ipafont-mincho; do
    [[ ", $depends," == *", $needed "* || ", $depends," == *", $needed,"* ]] || fail "the package does not depend on $needed: $depends"
done
file "$work/_CPack_Packages"/*/DEB/*/usr/bin/pixolo | grep -q ", stripped" || fail "the program in the package is not stripped"
# As Debian ships programs: the manual page compressed, the terms in the copyright file, and
# the entry naming the program where the package puts it.
mkdir "$work/unpacked"
dpkg-deb -x "$deb" "$work/unpacked"
file "$work/unpacked/usr/share/man/man1/pixolo.1.gz" | grep -q "gzip compressed" || fail "the manual page is not compressed"
grep -q "^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" "$work/unpacked/usr/share/doc/pixolo/copyright" ||
    fail "the copyright file is not in Debian's format"
grep -qx "Exec=/usr/bin/pixolo --desktop %f" "$work/unpacked/usr/share/applications/$id.desktop" ||
    fail "the packaged entry runs $(grep ^Exec= "$work/unpacked/usr/share/applications/$id.desktop")"
echo "package: $(basename "$deb") holds $(wc -l <<<"$actual") files in their places; depends on $depends"
