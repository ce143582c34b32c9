#!/usr/bin/env bash
# Builds the Debian package from a build tree with CPack and checks it: its
# control fields and Depends, the files it installs (the pupils' page among
# them when the build names one), that the changelog and the metainfo name its
# version and the metainfo no placeholder address, that the desktop entry's
# actions open the guide the package holds and start the live class, that
# lintian finds nothing wrong, and that the program it holds runs and draws
# what the guides show.
# Usage: package_test.sh BUILD_DIR SOURCE_DIR WORK_DIR VERSION
set -euo pipefail
build=$(realpath "$1")
source=$(realpath "$2")
work=$3
version=$4

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

rm -rf "$work"
mkdir -p "$work"
cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
  fail "cpack failed: $(cat "$work/cpack.log")"
deb=$work/equidistant_${version}_amd64.deb
[[ -f $deb ]] || fail "no $deb; cpack made: $(ls "$work")"

field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == equidistant ]] || fail "Package: $(field Package)"
[[ $(field Version) == "$version" ]] || fail "Version: $(field Version), not $version"
[[ $(field Section) == education ]] || fail "Section: $(field Section)"
# The long description is description.txt word for word, not escaped for XML.
description=$(field Description | sed '1d; s/^ //')
[[ $description == "$(cat "$source/packaging/description.txt")" ]] ||
  fail "Description is not packaging/description.txt: $description"
# Worked out from the libraries the program links; Boost is headers alone.
for library in libsdl2-2.0-0 libpng16-16 libsqlite3-0 libssl3 libc6; do
  [[ $(field Depends) == *"$library "* ]] || fail "Depends lacks $library: $(field Depends)"
done
[[ $(field Depends) != *libboost* ]] || fail "Depends names a Boost library: $(field Depends)"
[[ $(field Recommends) == *xdg-utils* ]] || fail "Recommends lacks xdg-utils, which opens the guide: $(field Recommends)"

dpkg-deb -c "$deb" | awk '{print $1, $6}' >"$work/contents"
expect() {
  grep -qx -- "$1 ./$2" "$work/contents" || fail "the package lacks $2 ($1); it holds:
$(cat "$work/contents")"
}
expect -rwxr-xr-x usr/bin/equidistant
expect -rw-r--r-- usr/share/applications/org.equidistant.Equidistant.desktop
expect -rw-r--r-- usr/share/metainfo/org.equidistant.Equidistant.metainfo.xml
expect -rw-r--r-- usr/share/man/man1/equidistant.1.gz
expect -rw-r--r-- usr/share/man/ja/man1/equidistant.1.gz
for size in 16 22 24 32 48 64 128 256; do
  expect -rw-r--r-- "usr/share/icons/hicolor/${size}x${size}/apps/equidistant.png"
done
# The pupils' page for `equidistant --live`, when the build was given one
# (scripts/package.sh gives it), where the program looks for it.
page=$(sed -n 's/^EQUIDISTANT_PAGE_BUILD:PATH=//p' "$build/CMakeCache.txt")
if [[ -n $page ]]; then
  for file in index.html equidistant.wasm service-worker.js manifest.webmanifest; do
    expect -rw-r--r-- "usr/share/equidistant/page/$file"
  done
  ! grep -q '/page/CMakeFiles/\|/page/Makefile$\|/page/cmake_install.cmake$' "$work/contents" ||
    fail "the package carries CMake's files in the page's folder"
fi
for doc in copyright changelog.gz README.md README.ja.md LICENSE UNIFONT-LICENSE.txt OFL-1.1.txt \
           guide.html docs/worksheet.html docs/screenshots/centre-point.png; do
  expect -rw-r--r-- "usr/share/doc/equidistant/$doc"
done

root=$work/root
dpkg-deb -x "$deb" "$root"
zcat "$root/usr/share/doc/equidistant/changelog.gz" | head -n 1 | grep -q "^equidistant ($version)" ||
  fail "the changelog's newest entry is not $version"
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/org.equidistant.Equidistant.metainfo.xml" ||
  fail "the metainfo has no release $version"
"$source/packaging/tests/placeholder_addresses.sh" "$root/usr/share/metainfo/org.equidistant.Equidistant.metainfo.xml"
# The action's Exec=xdg-open "PATH" leads to the guide in the package.
guide=$(sed -n '/^\[Desktop Action guide\]/,/^\[/s/^Exec=xdg-open "\(.*\)"$/\1/p' \
          "$root/usr/share/applications/org.equidistant.Equidistant.desktop")
[[ $guide == /usr/share/doc/equidistant/guide.html ]] || fail "the guide's action opens '$guide'"
live=$(sed -n '/^\[Desktop Action live\]/,/^\[/s/^Exec=//p' "$root/usr/share/applications/org.equidistant.Equidistant.desktop")
[[ $live == "equidistant --live" ]] || fail "the class's action runs '$live'"

lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 ||
  fail "lintian: $(cat "$work/lintian.log")"

program=$root/usr/bin/equidistant
[[ $("$program" --version) == "equidistant $version" ]] || fail "--version: $("$program" --version)"
if [[ -n $page ]]; then
  grep -qaF /usr/share/equidistant/page "$program" || fail "the program does not look for the page where the package has it"
fi
# Stripped, the packaged program still draws the pictures the guides show.
"$program" --headless --input "$source/docs/screenshots/centre-point.txt" --screenshot "$work/centre-point.png"
differing=$(compare -metric AE "$work/centre-point.png" "$source/docs/screenshots/centre-point.png" /dev/null 2>&1) || true
[[ $differing == 0 ]] || fail "the packaged program draws $differing pixels differently from docs/screenshots"
echo "ok: $(basename "$deb"), $(stat -c %s "$deb") bytes"
