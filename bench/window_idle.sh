#!/usr/bin/env bash
# Resources of an idle lesson window under Xvfb: resident memory, CPU over
# 10 s, and threads. Usage: window_idle.sh [EQUIDISTANT]
set -euo pipefail

bin=${1:-$(dirname "$0")/../build/app/equidistant}
seconds=10
dir=$(mktemp -d)

xvfb=
lesson=
cleanup() {
  [[ -n $lesson ]] && kill "$lesson" 2>/dev/null && wait "$lesson" || true
  [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null && wait "$xvfb" || true  # Xvfb takes a while to go
  rm -rf "$dir"
}
trap cleanup EXIT

# A display number left from an earlier run would be read before Xvfb
# empties the file in the background.
rm -f "$dir/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [[ -s $dir/display ]] && break; sleep 0.05; done
export DISPLAY=:$(cat "$dir/display")

# The dummy audio driver keeps the audio thread a sound card would have.
SDL_AUDIODRIVER=dummy "$bin" >/dev/null 2>&1 &
lesson=$!
xdotool search --sync --pid "$lesson" >/dev/null
sleep 1

ticks() { awk '{ print $14 + $15 }' "/proc/$lesson/stat"; }  # user + system
before=$(ticks)
sleep "$seconds"
after=$(ticks)

awk -v rss="$(ps -o rss= -p "$lesson")" -v used=$((after - before)) -v hz="$(getconf CLK_TCK)" \
  -v s="$seconds" -v threads="$(ps -o nlwp= -p "$lesson")" \
  'BEGIN { printf "RSS %.1f MB, CPU %.1f %% over %d s, %d threads\n", rss / 1024, 100 * used / hz / s, s, threads }'
