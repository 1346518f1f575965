#!/usr/bin/env bash
# Installs the build into a temporary prefix, as `cmake --install build --prefix PREFIX` does
# for a user, and checks what lands there: exactly the layout below; a desktop entry and
# AppStream metadata that desktop-file-validate and appstreamcli accept, naming the program
# by its application id; icons of the sizes their folders name; a manual page man formats
# without a warning; and a program that runs from there.
#
#   install.sh BUILD_DIR APP_ID VERSION
set -euo pipefail

# shellcheck source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
require_tools install desktop-file-validate appstreamcli xdg-mime identify man

build="$1" id="$2" version="$3"
prefix="$(mktemp -d -t pixolo-install.XXXXXX)"
trap 'rm -rf "$prefix"' EXIT
fail() { echo "install: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"

# Installing tells the desktop at once, where its tools are: the entry's types go into the
# applications' cache, the icons into the theme's.
expected="$(installed_layout "$id")"
! command -v update-desktop-database >/dev/null || expected+=$'\n'share/applications/mimeinfo.cache
! command -v gtk-update-icon-cache >/dev/null || expected+=$'\n'share/icons/hicolor/icon-theme.cache
expected="$(LC_ALL=C sort <<<"$expected")"
actual="$(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)"
[[ "$actual" == "$expected" ]] || fail "installed:"$'\n'"$actual"$'\n'"expected:"$'\n'"$expected"

# The desktop entry: valid without a hint, opening one file, named by the id everywhere.
entry="$prefix/share/applications/$id.desktop"
said="$(desktop-file-validate "$entry" 2>&1)" || fail "desktop-file-validate: $said"
[[ -z "$said" ]] || fail "desktop-file-validate: $said"
field() { sed -n "s/^$1=//p" "$entry"; }
[[ "$(field Icon)" == "$id" && "$(field StartupWMClass)" == "$id" ]] || fail "the entry does not name $id"
# The installed program by its path, whatever PATH the session has, keeping its settings in
# the user's configuration folder.
[[ "$(field Exec)" == "$prefix/bin/pixolo --desktop %f" ]] || fail "the entry runs $(field Exec)"
[[ "$(field TryExec)" == "$prefix/bin/pixolo" ]] || fail "the entry tries $(field TryExec)"
[[ "$(field Categories)" == "Graphics;Viewer;" ]] || fail "the entry's categories are $(field Categories)"
[[ "$(field MimeType)" == "image/bmp;image/x-bmp;image/x-ms-bmp;image/rle;image/vnd.microsoft.icon;image/x-icon;image/wmf;image/x-wmf;application/x-msmetafile;" ]] ||
    fail "the entry's types are $(field MimeType)"
# Each of the program's extensions is of a type the entry names, as the desktop's own type
# database gives it.
for extension in bmp rle wmf ico; do
    : >"$prefix/sample.$extension"
    type="$(xdg-mime query filetype "$prefix/sample.$extension")"
    [[ ";$(field MimeType)" == *";$type;"* ]] || fail ".$extension files are $type, which the entry does not name"
    rm "$prefix/sample.$extension"
done
[[ -n "$(field 'Name\[ja\]')" && -n "$(field 'GenericName\[ja\]')" && -n "$(field 'Comment\[ja\]')" ]] ||
    fail "the entry has no Japanese name or comment"

# The metadata: valid alone and beside the entry and icons it points to.
metainfo="$prefix/share/metainfo/$id.metainfo.xml"
appstreamcli validate --no-net "$metainfo" >/dev/null || fail "appstreamcli: $(appstreamcli validate --no-net "$metainfo")"
appstreamcli validate-tree --no-net "$prefix" >/dev/null || fail "appstreamcli: $(appstreamcli validate-tree --no-net "$prefix")"
grep -q "<id>$id</id>" "$metainfo" && grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "the metadata does not name $id"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metadata does not release $version"
# The About box's line is the program's own text; the metadata says which number is which.
grep -q "This is release $version. The About box says \"Version 0.3A\"" "$metainfo" ||
    fail "the metadata does not tell the release from the About box's version line"
grep -q "<screenshot type=\"default\">" "$metainfo" || fail "the metadata has no screenshot"

# The icons: each as large as its folder says; the scalable one readable.
for png in "$prefix"/share/icons/hicolor/*/apps/*.png; do
    size="$(basename "$(dirname "$(dirname "$png")")")"
    [[ "$(identify -format '%wx%h %m' "$png")" == "$size PNG" ]] || fail "$png is $(identify "$png")"
done
identify "$prefix/share/icons/hicolor/scalable/apps/$id.svg" >/dev/null 2>&1 || fail "the scalable icon cannot be read"

# Made the default for its types as the README says, it is what the desktop opens them with;
# an alias such as image/x-icon counts only when it is named too.
types="$(field MimeType)"
home="$prefix/home"
mkdir -p "$home"
as_user() { HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$prefix/share" PATH="$prefix/bin:$PATH" "$@"; }
# GIO, which file managers ask, lists the program for every type at once: the install made
# the applications' cache it reads.
if command -v gio >/dev/null && command -v update-desktop-database >/dev/null; then
    for type in ${types//;/ }; do
        handlers="$(as_user gio mime "$type")"
        grep -qx $'\t'"$id.desktop" <<<"$handlers" || fail "GIO does not list $id for $type: $handlers"
    done
fi
# shellcheck disable=SC2086 # the types are words
as_user xdg-mime default "$id.desktop" ${types//;/ } || fail "xdg-mime cannot make $id the default"
for type in ${types//;/ }; do
    [[ "$(as_user xdg-mime query default "$type")" == "$id.desktop" ]] || fail "$type does not open with $id"
done
rm -rf "$home"

# The manual page.
warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$prefix/share/man/man1/pixolo.1.gz" 2>&1 >/dev/null)"
[[ -z "$warnings" ]] || fail "man: $warnings"

[[ "$("$prefix/bin/pixolo" --version)" == "pixolo $version" ]] || fail "the installed program does not run"
echo "install: $(wc -l <<<"$actual") files in their places, the entry, metadata, icons and manual page as expected"
