#!/usr/bin/env bash
# The real window when something goes wrong under it, under Xvfb: a recording
# that changes while it plays stops at its bad line, says so in the title and
# on stderr, keeps its last screen and ends with 2; a recording that a file
# size limit stops is named as it stands, the title says why, and the lesson
# goes on; and when the X server goes away, the recording is named and no
# temporary file stays. Every wait is for a condition, with a deadline.
# Usage: window_faults_e2e.sh EQUIDISTANT [SCRATCH_DIR]
set -euo pipefail

bin=$(realpath "$1")
dir=${2:-$(mktemp -d)}
source "$(dirname "$0")/x11/session.sh"

# Runs COMMAND... until it succeeds, for SECONDS at most; fails with WHAT.
# Usage: wait_or_fail SECONDS WHAT COMMAND...
wait_or_fail() {
  local seconds=$1 what=$2
  shift 2
  wait_until "$seconds" "$@" || fail "$what (waited ${seconds} s)"
}
title() { xprop -id "$window" _NET_WM_NAME; }
title_has() { [[ $(title) == *"$1"* ]]; }
lesson_ended() { ! kill -0 "$lesson" 2>/dev/null; }
# Closes the window as a window manager does and checks the exit status.
close_expecting() {
  python3 "$(dirname "${BASH_SOURCE[0]}")/x11/close_window.py" "$window"
  wait_or_fail 10 "closing the window did not end the program" lesson_ended
  wait_lesson
  [[ $status -eq $1 ]] || fail "the window ended with $status, not $1: $(cat "$lesson_log")"
}

rm -rf "$dir"/r.txt "$dir"/full.txt* "$dir"/gone.txt* "$dir"/.gone.png.*
start_xvfb

# A recording of 30 s with a pointer that never rests (450 KB, far more than
# one reading of the file), played at 4x; a line at 25 s goes bad after the
# replay started.
python3 -c '
for ms in range(1, 30000):
    print(ms, 300 + ms % 2, 300, 0)
print("30000 close")' >"$dir/r.txt"
start_lesson replay "$bin" --replay "$dir/r.txt"
xdotool windowfocus --sync "$window" key 4
python3 - "$dir/r.txt" <<'EOF'
import sys
with open(sys.argv[1], "r+b") as f:
    at = f.read().index(b"\n25000 ") + 1
    f.seek(at)
    f.write(b"2500x")
EOF
wait_or_fail 60 "the title never said that the replay stopped: $(title)" title_has "replay stopped 0:24: $dir/r.txt:25000: time '2500x'"
grep -qF "$dir/r.txt:25000: time '2500x' is not a number of ms" "$lesson_log" ||
  fail "stderr does not name the bad line: $(cat "$lesson_log")"
kill -0 "$lesson" 2>/dev/null || fail "the window did not stay open with the last screen"
close_expecting 2

# Past 8 KiB the recording cannot grow: it stops, named as it stands, and the
# lesson goes on.
start_lesson full bash -c 'ulimit -f 8; exec "$0" "$@"' "$bin" --record "$dir/full.txt"
measure_window
moves=()
for x in $(seq 100 2 500); do moves+=(mousemove --window "$window" "$(window_x "$x")" "$(window_y 300)"); done
stopped() { xdotool "${moves[@]}"; title_has "recording stopped (File too large)"; }
wait_or_fail 60 "the title never said that recording stopped: $(title)" stopped
[[ -s $dir/full.txt && ! -e $dir/full.txt.partial ]] || fail "the stopped recording was not named full.txt"
grep -qF "equidistant: the recording stopped: cannot write $dir/full.txt.partial (File too large); what was recorded until then is in $dir/full.txt" \
  "$lesson_log" || fail "stderr does not say that recording stopped: $(cat "$lesson_log")"
kill -0 "$lesson" 2>/dev/null || fail "the lesson did not go on when recording stopped"
close_expecting 1
"$bin" --headless --input "$dir/full.txt" || fail "the stopped recording does not play"

# The X server goes away while the window records and has a screenshot to
# write.
start_lesson gone "$bin" --record "$dir/gone.txt" --screenshot "$dir/gone.png"
recorded() { [[ $(wc -l <"$dir/gone.txt.partial") -gt 6 ]]; }
measure_window
xdotool mousemove --window "$window" "$(window_x 200)" "$(window_y 300)"
wait_or_fail 10 "the move was not recorded" recorded
display_name=$DISPLAY
kill "$xvfb"
wait "$xvfb" || true
xvfb=
wait_or_fail 10 "the window did not end when the display went away" lesson_ended
wait_lesson
[[ $status -eq 1 ]] || fail "the window ended with $status when the display went away"
grep -qF "equidistant: the display $display_name went away" "$lesson_log" ||
  fail "the message does not say that the display went away: $(cat "$lesson_log")"
[[ -s $dir/gone.txt && ! -e $dir/gone.txt.partial ]] || fail "the recording was not named gone.txt"
leftovers=$(find "$dir" -maxdepth 1 -name '.gone.png.*')
[[ -z $leftovers ]] || fail "temporary files stayed: $leftovers"
"$bin" --headless --input "$dir/gone.txt" || fail "the recording of a display that went away does not play"

echo "window faults e2e: all checks passed"
