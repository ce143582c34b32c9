#!/usr/bin/env bash
# Soak: the lesson window under Xvfb for MINUTES of random clicks, drags,
# right clicks, resizes and minimising (xdotool), with its resident memory
# sampled every 10 s; then the headless player on random scripts of 1, 10 and
# 60 minutes of lesson (speed and peak memory). Item 10 is never clicked, so
# the lesson runs throughout; at the end the window is closed and must exit
# with 0.
# Usage: bench/soak.sh [MINUTES] [path/to/equidistant]
set -euo pipefail
minutes=${1:-10}
bin=$(realpath "${2:-$(dirname "$0")/../build/app/equidistant}")
here=$(dirname "$0")
dir=$(mktemp -d)
# The window records every session into the user's data folder: here, a passing one.
export XDG_DATA_HOME=$dir/data

source "$here/../tests/x11/session.sh"
trap 'x11_cleanup; rm -rf "$dir"' EXIT
start_xvfb 1600x1200x24
# Recorded, so that an early end can be played again headless.
start_lesson window "$bin" --record "$dir/session.txt"

rss() { ps -o rss= -p "$lesson" | tr -d ' '; }
# Where the picture lies. The window is kept at the screen's corner, where
# it fits whole, so that no move of the pointer is cut short by the screen's
# edge.
measure() {
  xdotool windowmove "$window" 0 0
  sleep 0.1
  measure_window
}
# The window pixel that shows the middle of world pixel (wx, wy).
to_window() { px=$(window_x "$wx") py=$(window_y "$wy"); }
# A random place in world units, the border around the picture included,
# never on item 10 (nor where the border counts as item 10).
pick() {
  while :; do
    wx=$((RANDOM % 720 - 40)) wy=$((RANDOM % 480 - 40))
    cx=$((wx < 0 ? 0 : wx > 639 ? 639 : wx)) cy=$((wy < 0 ? 0 : wy))
    ((cx >= 420 && cx <= 500 && cy < 30)) || break
  done
  to_window
  px=$((px < 0 ? 0 : px >= WIDTH ? WIDTH - 1 : px)) py=$((py < 0 ? 0 : py >= HEIGHT ? HEIGHT - 1 : py))
}
move() {
  echo "$roll: $px,$py (world $wx,$wy) in ${WIDTH}x$HEIGHT" >>"$dir/actions"
  xdotool mousemove --window "$window" "$px" "$py"
}

RANDOM=42
measure
px=0 py=0 wx=0 wy=0 roll=-
start_rss=$(rss)
samples=("$start_rss")
actions=0
end=$((SECONDS + minutes * 60))
next_sample=$((SECONDS + 10))
while ((SECONDS < end)); do
  if ! kill -0 "$lesson" 2>/dev/null; then
    wait_lesson
    echo "FAIL: the lesson ended with $status during the soak, after:" >&2
    tail -n 12 "$dir/actions" >&2
    cat "$lesson_log" >&2
    # The recorder names it session.txt only at a proper end.
    recording=$dir/session.txt
    [[ -e $recording ]] || recording+=.partial
    cp "$recording" soak-session.txt &&
      echo "The session (${recording##*/}) is in soak-session.txt (--headless --input)." >&2
    exit 1
  fi
  roll=$((RANDOM % 100))
  echo "$roll" >>"$dir/actions"
  if ((roll < 45)); then  # a click
    pick; move; xdotool click 1
  elif ((roll < 65)); then  # a drag
    pick; move; xdotool mousedown 1
    for _ in 1 2 3 4 5 6; do
      wx=$((wx + RANDOM % 41 - 20)) wy=$((wy + RANDOM % 41 - 20))
      to_window
      ((px >= 0 && py >= 0 && px < WIDTH && py < HEIGHT && !(wx >= 420 && wx <= 500 && wy < 30))) && move
    done
    xdotool mouseup 1
  elif ((roll < 75)); then  # a right click
    pick; move; xdotool click 3
  elif ((roll < 88)); then  # a new window size
    xdotool windowsize "$window" $((640 + RANDOM % 900)) $((400 + RANDOM % 760))
    sleep 0.2
    measure
  elif ((roll < 95)); then  # minimised and back (with no window manager, unmapped and mapped)
    xdotool windowminimize "$window" 2>/dev/null || true
    xdotool windowunmap "$window"; sleep 0.5; xdotool windowmap "$window"; sleep 0.2
    measure
  else
    sleep 1
  fi
  actions=$((actions + 1))
  if ((SECONDS >= next_sample)); then
    samples+=("$(rss)")
    next_sample=$((SECONDS + 10))
  fi
done
samples+=("$(rss)")
cpu=$(awk '{ print $14 + $15 }' "/proc/$lesson/stat")
kill -TERM "$lesson"
wait_lesson
median=$(printf '%s\n' "${samples[@]}" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
printf '%s\n' "${samples[@]}" | awk -v minutes="$minutes" -v actions="$actions" -v status="$status" \
  -v cpu="$cpu" -v hz="$(getconf CLK_TCK)" -v median="$median" '
  { v[NR] = $1; if (NR == 1 || $1 < lo) lo = $1; if ($1 > hi) hi = $1 }
  END {
    printf "window, %d min, %d actions: RSS start %.1f MB, median %.1f, range %.1f to %.1f, end %.1f (%d samples); CPU %.1f s; exit %d\n",
      minutes, actions, v[1] / 1024, median / 1024, lo / 1024, hi / 1024, v[NR] / 1024, NR, cpu / hz, status
    # A leak climbs all the way; the surfaces for a larger window raise it
    # in steps that stay.
    printf "RSS each minute, MB:"
    for (i = 1; i <= NR; i += 6) printf " %.1f", v[i] / 1024
    printf "\n"
  }'
((status == 0)) || { echo "FAIL: the window did not end with 0: $(cat "$lesson_log")" >&2; exit 1; }

for lesson_minutes in 1 10 60; do
  "$here/headless_long.sh" "$lesson_minutes" "$bin" 3 | tail -n 1
done
