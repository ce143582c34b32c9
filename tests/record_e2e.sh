#!/usr/bin/env bash
# Recording and replay in the real window under Xvfb: a session of xdotool
# clicks, drags and moves is recorded with --record, and the headless player,
# fed the recording, ends on exactly the screen the window ended on (0 pixels
# differ); so does --replay in the window, at twice the speed, whatever the
# user clicks meanwhile, and its last screen stays until the window closes;
# Home there plays it again from its start, to the same screen. A beep in a
# replay shows in the title beside the replay's status.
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

# Whether the recording holds, after its first N lines, one for screen x X
# with BUTTONS.
# Usage: recorded_since N X BUTTONS
recorded_since() { tail -n +"$(($1 + 1))" "$dir/session.txt.partial" | grep -Eq "^[0-9.]+ $2 [0-9]+ $3\$"; }
# Runs xdotool with the arguments, then waits until the recording holds such
# a line after those it held before: the lesson received that much of what
# xdotool did.
# Usage: recorded X BUTTONS XDOTOOL_ARGS...
recorded() {
  local x=$1 buttons=$2 before
  shift 2
  before=$(wc -l <"$dir/session.txt.partial")
  xdotool "$@"
  wait_until "$wait_limit" recorded_since "$before" "$x" "$buttons" ||
    fail "no line for x $x with buttons $buttons in the recording after: xdotool $*"
}
# Presses come together with moves and quick clicks arrive in one drain:
# the recording holds what the lesson received, whenever it came.
# Usage: click_at X Y [BUTTON], BUTTON 1 (left, the default) or 3 (right).
click_at() {
  local button=${3:-1}
  recorded "$1" $((button == 3 ? 2 : 1)) mousemove --window "$window" "$(window_x "$1")" "$(window_y "$2")" click "$button"
}
click_at 168 5            # item 4: lines and circles
click_at 200 200          # a probe point
# A drag leaves a trail of probe points, a move at a time.
recorded 150 1 mousemove --window "$window" "$(window_x 150)" "$(window_y 250)" mousedown 1
for x in 160 175 190 205 220; do
  recorded $x 1 mousemove --window "$window" "$(window_x $x)" "$(window_y $((x + 100)))"
done
recorded 220 0 mouseup 1
click_at 220 320 3        # erase the last one
click_at 216 5            # item 5: the outline
click_at 312 5            # item 7: A moves left...
# ...until the window closes, once A has left its place: the pixel on the
# right of its marker is dark.
a_moved() { [[ $(import -window "$window" png:- | pixel_colour - "$(window_x 410)" "$(window_y 100)") == '#000000' ]]; }
wait_until "$wait_limit" a_moved || fail "A did not move"
close_lesson

[[ -s $dir/session.txt && ! -e $dir/session.txt.partial ]] || fail "the recording was not named session.txt"
tail -n 1 "$dir/session.txt" | grep -Eq '^[0-9]+(\.[0-9]{1,3})? close$' ||
  fail "the recording does not end with close: $(tail -n 1 "$dir/session.txt")"

"$bin" --headless --input "$dir/session.txt" --screenshot "$dir/headless.png"
same_picture "$dir/window.png" "$dir/headless.png" "the window and the headless player differ"

start_lesson replay "$bin" --replay "$dir/session.txt" --screenshot "$dir/replay.png"
measure_window 24  # the replay's band under the picture
xdotool windowfocus --sync "$window"
xdotool key 2                # twice the speed
# The user's own click does nothing, not even on item 10.
xdotool mousemove --window "$window" "$(window_x 400)" "$(window_y 300)" click 1
xdotool mousemove --window "$window" "$(window_x 456)" "$(window_y 5)" click 1
# At its end the replay says so in the title, and its last screen stays:
# the window shows what the headless player ended on, with the replay's mark
# of the pointer over it (a cross of 23 x 23 pixels at most).
replay_ended() { [[ $(window_title) == *"replay ended"* ]]; }
last_screen_shown() {
  window_picture "$dir/replay-shown.png" &&
    (($(compare -metric AE "$dir/replay-shown.png" "$dir/headless.png" null: 2>&1) <= 23 * 23))
}
close_ms=$(tail -n 1 "$dir/session.txt" | cut -d' ' -f1)
wait_until $((${close_ms%.*} / 1000 + wait_limit)) replay_ended || fail "the replay did not end: $(window_title)"
wait_until "$wait_limit" last_screen_shown || fail "the window does not show the last screen at the end of the replay"
# Home at the end plays the recording again from its start, in a new run,
# to the same last screen.
xdotool key Home
playing_again() { [[ $(window_title) == *playing\ 0:0* ]]; }
wait_until "$wait_limit" playing_again || fail "Home did not play the recording again: $(window_title)"
xdotool key 4
wait_until $((${close_ms%.*} / 1000 + wait_limit)) replay_ended || fail "the replay did not end again: $(window_title)"
wait_until "$wait_limit" last_screen_shown || fail "the window does not show the last screen after playing again"
kill -0 "$lesson" 2>/dev/null || fail "the window did not stay open at the end of the replay"
close_lesson
same_picture "$dir/replay.png" "$dir/headless.png" "the replay and the headless player differ"

# A replay that beeps: the title shows the beep's sign and the replay's
# status side by side.
printf '500 300 311 1\n2500 300 311 0\n4000 close\n' >"$dir/beeping.txt"
start_lesson beeping "$bin" --replay "$dir/beeping.txt"
measure_window 24
both_in_title() { [[ $(window_title) == *\"♪\ playing\ 0:0*\ —\ * ]]; }
wait_until "$wait_limit" both_in_title || fail "the title does not show the beep and the replay: $(window_title)"
close_lesson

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
