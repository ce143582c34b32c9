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
# Debian build makes it, for /usr, where it looks for the page.
(
  export DEB_BUILD_MAINT_OPTIONS=hardening=+all
  eval "$(dpkg-buildflags --export=sh)"
  export CXXFLAGS="$CPPFLAGS $CXXFLAGS"  # CMake reads no CPPFLAGS
  cmake -S . -B "$out/deb" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
        -DEQUIDISTANT_PAGE_BUILD="$out/web/web" >/dev/null
  cmake --build "$out/deb" -j"$jobs" >/dev/null
)
# The page, as web/build.sh puts it together (with the icons the package's
# build drew), which the package carries for `equidistant --live`; cpack
# strips the program and works out its Depends.
web/build.sh "$out/web" "$out/deb/tools/icons"
cpack --config "$out/deb/CPackConfig.cmake" -B "$out/deb/cpack" >/dev/null
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$out/deb/CMakeCache.txt")
deb=equidistant_${version}_amd64.deb
mv "$out/deb/cpack/$deb" "$out/"

# The page's files as the package installs them, for any static web server.
page_install=$out/page-install
rm -rf "$page_install"
cmake --install "$out/deb" --component page --prefix "$page_install" >/dev/null
zip=$out/equidistant-page-$version.zip
rm -f "$zip"
(
  cd "$page_install/share/equidistant/page"
  shopt -s dotglob
  cmake -E tar cf "$zip" --format=zip -- *
)

ls -l "$out/$deb" "$zip"
