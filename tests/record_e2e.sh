#!/usr/bin/env bash
# Recording and replay in the real window under Xvfb: a session of xdotool
# clicks, drags and moves is recorded with --record, and the headless player,
# fed the recording, ends on exactly the screen the window ended on (0 pixels
# differ); so does --replay in the window, at twice the speed, whatever the
# user clicks meanwhile, and its last screen stays until the window closes.
# An existing recording is never overwritten.
# Usage: record_e2e.sh EQUIDISTANT [SCRATCH_DIR]
set -euo pipefail

bin=$(realpath "$1")
dir=${2:-$(mktemp -d)}
source "$(dirname "$0")/x11/session.sh"
start_xvfb

rm -f "$dir"/session.txt* "$dir"/*.png
start_lesson record "$bin" --record "$dir/session.txt" --screenshot "$dir/window.png"
measure_window
[[ -s $dir/session.txt.partial ]] || fail "no session.txt.partial while recording"

# Presses come together with moves and quick clicks arrive in one drain:
# the recording holds what the lesson received, whenever it came.
click_at() {
  xdotool mousemove --window "$window" "$(window_x "$1")" "$(window_y "$2")" click "${3:-1}"
}
click_at 168 5            # item 4: lines and circles
sleep 0.3
click_at 200 200          # a probe point
sleep 0.3
xdotool mousemove --window "$window" "$(window_x 150)" "$(window_y 250)" mousedown 1
for x in 160 175 190 205 220; do
  xdotool mousemove --window "$window" "$(window_x $x)" "$(window_y $((x + 100)))"
done
xdotool mouseup 1         # a drag leaves a trail of probe points
sleep 0.3
click_at 220 320 3        # erase the last one
sleep 0.3
click_at 216 5            # item 5: the outline
sleep 0.6
click_at 312 5            # item 7: A moves left...
sleep 0.7
close_lesson              # ...until the window closes

[[ -s $dir/session.txt && ! -e $dir/session.txt.partial ]] || fail "the recording was not named session.txt"
tail -n 1 "$dir/session.txt" | grep -Eq '^[0-9]+(\.[0-9]{1,3})? close$' ||
  fail "the recording does not end with close: $(tail -n 1 "$dir/session.txt")"

"$bin" --headless --input "$dir/session.txt" --screenshot "$dir/headless.png"
same_picture "$dir/window.png" "$dir/headless.png" "the window and the headless player differ"

start_lesson replay "$bin" --replay "$dir/session.txt" --screenshot "$dir/replay.png"
measure_window
xdotool windowfocus --sync "$window"
xdotool key 2                # twice the speed
click_at 400 300             # the user's own click does nothing
click_at 456 5               # not even on item 10
close_ms=$(tail -n 1 "$dir/session.txt" | cut -d' ' -f1)
sleep "$(python3 -c "print($close_ms / 1000 / 2 * 1.5 + 1)")"
kill -0 "$lesson" 2>/dev/null || fail "the window did not stay open at the end of the replay"
close_lesson
same_picture "$dir/replay.png" "$dir/headless.png" "the replay and the headless player differ"

# An existing recording stays as it is: exit 2 before any window opens.
before=$(sha256sum <"$dir/session.txt")
set +e
"$bin" --record "$dir/session.txt" >"$dir/again.log" 2>&1
status=$?
set -e
[[ $status -eq 2 ]] || fail "recording onto an existing file exited with $status"
grep -q "exists already" "$dir/again.log" || fail "no reason given: $(cat "$dir/again.log")"
[[ $(sha256sum <"$dir/session.txt") == "$before" ]] || fail "the existing recording changed"

echo "record e2e: all checks passed"
