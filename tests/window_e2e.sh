#!/usr/bin/env bash
# The real lesson window under Xvfb: the first frame it shows is the whole
# start screen; clicks reach the lesson (a quick click and held presses on
# menu items, a press held on the centre point, a click in the border around
# the picture); a held menu item never flickers; a window of any size shows
# the picture as large as it holds, crisply, and between whole factors
# changed in place just as painted whole; the window shows exactly what
# the headless player draws for the same clicks, after each of them; the
# centre point sounds one steady tone as long as the press, shown in the
# title and the border for as long as it sounds; and closing the window ends
# the program with 0.
# (With no display at all: tests/cli_test.cpp; full screen, the title under
# a window manager and signals: window_desktop_e2e.sh.)
# Usage: window_e2e.sh EQUIDISTANT PROBE [SCRATCH_DIR]
set -euo pipefail

bin=$(realpath "$1")
probe=$(realpath "$2")
here=$(dirname "$(realpath "$0")")
dir=${3:-$(mktemp -d)}

source "$here/x11/session.sh"
start_xvfb

echo "500 close" >"$dir/start.txt"
"$bin" --headless --input "$dir/start.txt" --screenshot "$dir/start.png"

# The first frame the X server shows of the window (1280 x 800, centred on
# the screen) is the whole start screen, not a part of it.
SDL_AUDIODRIVER=dummy "$probe" start 0 112 1280 800 --save "$dir/first.ppm" -- "$bin" >/dev/null ||
  fail "the window showed nothing"
convert "$dir/first.ppm" -sample '640x400!' "$dir/first.png"
same_picture "$dir/first.png" "$dir/start.png" "the first frame differs from the start screen"

# The clicks for the headless player (y raw = screen y * 1.09), two lines
# each; the window must show what it shows after each.
clicks=(
  "100 120 7 1" "700 120 7 0"      # item 3, held
  "1100 264 5 1" "1110 264 5 0"    # item 6, a quick click
  "2000 216 5 1" "2100 216 5 0"    # item 5, held for less than its pass
  "3000 300 311 1" "3300 300 311 0"  # the centre point, held
  "3500 0 0 1" "3510 0 0 0"        # the border above item 1
)
# Saves in OUT the screen the headless player shows 1 s after the first N
# lines of clicks.
headless_after() {
  printf '%s\n' "${clicks[@]:0:$1}" >"$dir/clicks-$1.txt"
  "$bin" --headless --input "$dir/clicks-$1.txt" --screenshot "$2"
}

# The window records what it receives: the recording shows when a move or a
# press has reached the lesson, and how long it saw a press held.
rm -f "$dir/beep.raw" "$dir"/input.txt*
recording=$dir/input.txt.partial
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$dir/beep.raw" start_lesson window "$bin" --record "$dir/input.txt" \
  --screenshot "$dir/window-final.png"

grew() { (($(wc -l <"$recording") > $1)); }
# Runs xdotool with the arguments and waits until the lesson has received
# something of what it did.
received() {
  local before
  before=$(wc -l <"$recording")
  xdotool "$@"
  wait_until "$wait_limit" grew "$before" || fail "the lesson received nothing of: xdotool $*"
}
# Moves to the window pixel (x, y), over another screen pixel than before,
# and waits until the lesson has received the move, so that a press comes
# after it on its own, as a user's does.
move_to() { received mousemove --window "$window" "$1" "$2"; }
# Moves to the middle of the window pixels that show screen pixel (x, y).
point_at() { move_to "$(window_x "$1")" "$(window_y "$2")"; }
# The lesson clock of the last press of button 1 at (X, RAW_Y) and of its
# release, from the recording; fails until the release is there.
recorded_press() {
  awk -v x="$1" -v y="$2" '$2 == x && $3 == y && $4 == 1 && !held { pressed = $1; held = 1 }
                           held && $4 == 0 { pair = pressed " " $1; held = 0 }
                           END { if (pair == "") exit 1; print pair }' "$recording"
}

measure_window
((picture_w == 1280 && picture_h == 800 && left == 0 && top == 0)) ||
  fail "the window is ${WIDTH}x${HEIGHT} with the picture at ${picture_w}x${picture_h}+$left+$top"
# Item 3 held for 0.6 s after it first changed: the menu test redraws every
# label on every pass, the chosen one plain before highlighted, and no frame
# may show that.
point_at 120 6
read -r _ changes _ returns < <("$probe" hold $((X + $(window_x 120))) $((Y + $(window_y 6))) 96 24 600 ||
  echo "changes 0 returns 0")
((changes >= 1 && returns == 0)) || fail "holding item 3: $changes changes, $returns back to an earlier picture"
# Item 6 (bisectors on) by a quick click: press and release arrive together.
point_at 264 5
received click 1
headless_after 4 "$dir/item-6.png"
wait_for_picture "$dir/item-6.png" "$dir/window-item-6.png" "after item 6 the window and the headless player differ"
# Item 5 (triangle outline on) by a press held for 0.1 s, less than the
# toggle's pass of 258.4 ms: the release waits in the pointer until the
# pass's pause is over, so the recording shows the press held for one pass,
# and the outline toggles once. A busy machine may hold the button longer:
# then the lesson sees it for more passes, and so does the headless player.
point_at 216 5
xdotool mousedown 1 sleep 0.1 mouseup 1
wait_until "$wait_limit" recorded_press 216 5 >/dev/null || fail "the lesson did not receive the press on item 5"
read -r pressed released < <(recorded_press 216 5)
passes=$(python3 -c "print(round(($released - $pressed) / 258.4))")
((passes >= 1)) || fail "the release of item 5 reached the lesson before the toggle's pass ended: $pressed to $released"
clicks[5]="$((2100 + (passes - 1) * 258)) 216 5 0"  # 100 ms into the last pass
headless_after 6 "$dir/item-5.png"
wait_for_picture "$dir/item-5.png" "$dir/window-item-5.png" "after item 5 the window and the headless player differ"

# A size that is no whole multiple of the screen: the picture fills its
# width, with a border above and below.
window_size() { xdotool getwindowgeometry --shell "$window" | grep -E '^(WIDTH|HEIGHT)=' | tr '\n' ' '; }
sized() { [[ $(window_size) == "WIDTH=$1 HEIGHT=$2 " ]]; }
xdotool windowsize "$window" 1100 760
wait_until "$wait_limit" sized 1100 760 || fail "resizing to 1100 x 760 gave $(window_size)"
measure_window
((picture_w == 1100 && picture_h == 687 && top == 36)) || fail "resizing gave ${WIDTH}x${HEIGHT}"
odd_window_matches() {
  import -window "$window" "$dir/window-odd.png" &&
    python3 "$here/picture_matches.py" "$dir/window-odd.png" "$dir/item-5.png" 0 36 1100 687 2>/dev/null
}
wait_until "$wait_limit" odd_window_matches ||
  python3 "$here/picture_matches.py" "$dir/window-odd.png" "$dir/item-5.png" 0 36 1100 687 ||
  fail "at 1100 x 760 the window does not show the picture filling its width (see $dir)"

border_pixel() { import -window "$window" png:- | pixel_colour - $((WIDTH / 2)) $((top / 2)); }
beep_sign_shown() { [[ $(window_title) == *♪* && $(border_pixel) == '#40E8F8' ]]; }
beep_sign_gone() { [[ $(window_title) != *♪* && $(border_pixel) == '#000000' ]]; }
beep_sign_gone || fail "a beep shows before any beep: $(window_title), border $(border_pixel)"
# The centre point, equally far from A, B and C: a marker, and a tone for as
# long as the button is held there, shown in the title and the border. The
# press is held 0.3 s more once the sign shows.
point_at 300 285
xdotool mousedown 1
wait_until "$wait_limit" beep_sign_shown || fail "the beep showed as '$(window_title)' and border $(border_pixel)"
xdotool sleep 0.3 mouseup 1
wait_until "$wait_limit" beep_sign_gone || fail "the sign of the beep stayed: $(window_title), border $(border_pixel)"
# One steady tone for the press as the lesson saw it and 0.1 s after. Looked
# at before any more input, which may open the sound device anew and so
# start its file over.
wait_until "$wait_limit" recorded_press 300 311 >/dev/null || fail "the lesson did not receive the release at the centre"
read -r pressed released < <(recorded_press 300 311)
wait_until "$wait_limit" python3 "$here/x11/tone.py" "$dir/beep.raw" || fail "no whole tone in $dir/beep.raw"
python3 "$here/x11/tone.py" "$dir/beep.raw" "$pressed" "$released" || fail "the tone does not follow the press"

# Between whole factors a change repaints only the window pixels over the
# screen pixels that changed (here the marker and the border): the window
# shows exactly what it shows once painted whole, after it was hidden.
import -window "$window" "$dir/odd-changed.png"
xdotool windowunmap --sync "$window" windowmap --sync "$window"
painted_whole() {
  import -window "$window" "$dir/odd-whole.png" &&
    [[ $(compare -metric AE "$dir/odd-whole.png" "$dir/odd-changed.png" null: 2>&1) == 0 ]]
}
wait_until "$wait_limit" painted_whole ||
  same_picture "$dir/odd-whole.png" "$dir/odd-changed.png" "the window painted whole differs from its picture changed in place"

# A click in the border above the menu counts as on the screen's edge: item 1.
move_to $((left + 20)) $((top / 2))
received click 1

# Back at a whole multiple, for a pixel-exact look.
xdotool windowsize "$window" 1280 800
wait_until "$wait_limit" sized 1280 800 || fail "resizing to 1280 x 800 gave $(window_size)"
measure_window
headless_after ${#clicks[@]} "$dir/headless.png"
wait_for_picture "$dir/headless.png" "$dir/window.png" "window.png and headless.png differ"

close_lesson
same_picture "$dir/window-final.png" "$dir/headless.png" "window-final.png and headless.png differ"

# Full screen with no window manager (a kiosk PC): the window covers the
# display, and the picture fills its height, crisp at twice its size.
start_lesson fullscreen "$bin" --fullscreen --no-record
wait_until "$wait_limit" sized 1280 1024 || fail "--fullscreen under bare X gave $(window_size), not 1280 x 1024"
: >"$dir/nothing.txt"
"$bin" --headless --input "$dir/nothing.txt" --screenshot "$dir/start.png"
measure_window
wait_for_picture "$dir/start.png" "$dir/window-fullscreen.png" "the full screen picture differs from the start screen"
close_lesson

echo "window e2e: all checks passed"
