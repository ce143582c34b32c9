#!/usr/bin/env bash
# Installs the Debian packages that the build and the tests need, if missing.
# Usage: scripts/install-deps.sh [build|test]   (test includes build)
set -euo pipefail

build_packages=(cmake g++ make python3 pkg-config libsdl2-dev libpng-dev libgtest-dev unifont)
test_packages=(xvfb xdotool imagemagick emscripten chromium nodejs:node npm:npm)

packages=("${build_packages[@]}")
[ "${1:-build}" = test ] && packages+=("${test_packages[@]}")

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
