#!/usr/bin/env bash
# Makes the README's screenshots with the headless player.
# Usage: scripts/make-screenshots.sh [path/to/equidistant]
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/app/equidistant}
scripts=docs/screenshots
for script in "$scripts"/*.txt; do
  "$program" --headless --input "$script" --screenshot "${script%.txt}.png"
done
