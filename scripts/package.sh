#!/usr/bin/env bash
# Builds what a school installs, in build-package/:
#   equidistant_VERSION_amd64.deb   the Debian package:
#                                   sudo apt install ./equidistant_VERSION_amd64.deb
#   equidistant-page-VERSION.zip    the web page's files, for any static web server
# Usage: scripts/package.sh
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh package
out=$PWD/build-package
jobs=$(nproc)

# The program with Debian's compiler and linker flags (hardening), as a
# Debian build makes it; cpack strips it and works out its Depends.
(
  export DEB_BUILD_MAINT_OPTIONS=hardening=+all
  eval "$(dpkg-buildflags --export=sh)"
  export CXXFLAGS="$CPPFLAGS $CXXFLAGS"  # CMake reads no CPPFLAGS
  cmake -S . -B "$out/deb" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$out/deb" -j"$jobs" >/dev/null
  cpack --config "$out/deb/CPackConfig.cmake" -B "$out/deb/cpack" >/dev/null
)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$out/deb/CMakeCache.txt")
deb=equidistant_${version}_amd64.deb
mv "$out/deb/cpack/$deb" "$out/"

# The page, as web/build.sh puts it together (with the icons the package's
# build drew): everything in its folder but CMake's own files, which share it.
web/build.sh "$out/web" "$out/deb/tools/icons"
zip=$out/equidistant-page-$version.zip
rm -f "$zip"
(
  cd "$out/web/web"
  shopt -s dotglob
  files=()
  for file in *; do
    case $file in
      CMakeFiles | Makefile | cmake_install.cmake | CTestTestfile.cmake) ;;
      *) files+=("$file") ;;
    esac
  done
  cmake -E tar cf "$zip" --format=zip -- "${files[@]}"
)

ls -l "$out/$deb" "$zip"
