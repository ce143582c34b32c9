#!/usr/bin/env bash
# Makes the README's screenshots with the headless player, each with its
# paper twin NAME.paper.png (the print picture, dark on white), which the
# printed guide shows instead. The two screenshots of the desktop and the
# page, taken by hand, get theirs by inverting their lightness, hues kept.
# Usage: scripts/make-screenshots.sh [path/to/equidistant]
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/app/equidistant}
scripts=docs/screenshots
for script in "$scripts"/*.txt; do
  "$program" --headless --input "$script" --screenshot "${script%.txt}.png" \
             --plain --print-picture "${script%.txt}.paper.png"
done
for shot in window-fullscreen-beep page-beep; do
  convert "$scripts/$shot.png" -channel RGB -negate +channel -modulate 100,100,0 "$scripts/$shot.paper.png"
done
