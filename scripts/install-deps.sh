#!/usr/bin/env bash
# Installs the Debian packages that the build and the tests need, if missing.
# Usage: scripts/install-deps.sh [build|package|test]   (each includes the one before)
set -euo pipefail

build_packages=(cmake g++ make python3 pkg-config libsdl2-dev libx11-dev libpng-dev zlib1g-dev libgtest-dev unifont cmark-gfm gettext libboost-dev libsqlite3-dev libqrencode-dev libssl-dev)
# terser: the page build minifies the scripts it puts into the page.
package_packages=(dpkg-dev file emscripten nodejs:node terser)
# clang without its recommends lacks the sanitizer and fuzzer runtimes.
# iproute2 and nftables: a live class's test in a network namespace of its own that loses packets.
test_packages=(locales xvfb xdotool x11-utils libxtst-dev openbox imagemagick chromium webkit2gtk-driver firefox-esr npm:npm
  desktop-file-utils appstream lintian clang libclang-rt-14-dev iproute2 nftables)

packages=("${build_packages[@]}")
case ${1:-build} in
  package) packages+=("${package_packages[@]}") ;;
  test) packages+=("${package_packages[@]}" "${test_packages[@]}") ;;
esac

# A package named PACKAGE:COMMAND counts as there when COMMAND is, from
# wherever it came (node and npm are often installed apart from Debian's).
missing=()
for entry in "${packages[@]}"; do
  p=${entry%%:*}
  if [[ $entry == *:* ]]; then
    command -v "${entry#*:}" >/dev/null && continue
  else
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" && continue
  fi
  missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
