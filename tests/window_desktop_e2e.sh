#!/usr/bin/env bash
# The lesson window under a window manager (openbox on Xvfb), as on a
# desktop: the title reads back right, also when the user's locale is C;
# --scale too large for the display is reduced to what fits;
# F11 fills the 1920 x 1080 screen with the picture at 1728 x 1080, crisp,
# and Esc leaves full screen without ending the lesson; a beep shows in the
# title and the border, unless --no-visual-beep; and SIGHUP, SIGQUIT and
# SIGTERM end the lesson as closing the window does, screenshot written.
# Usage: window_desktop_e2e.sh EQUIDISTANT [SCRATCH_DIR]
set -euo pipefail

bin=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
dir=${2:-$(mktemp -d)}

source "$here/x11/session.sh"
start_xvfb 1920x1080x24
# Windows mapped before openbox has fully started can be lost to it: wait
# for its start-up command.
rm -f "$dir/wm-ready"
openbox --sm-disable --startup "touch $dir/wm-ready" >"$dir/openbox.log" 2>&1 &
display_programs+=($!)
wait_until "$wait_limit" test -e "$dir/wm-ready" || fail "openbox did not start: $(cat "$dir/openbox.log")"

echo "500 close" >"$dir/start.txt"
"$bin" --headless --input "$dir/start.txt" --screenshot "$dir/start.png"
# And after a press on the centre point: its marker.
printf '100 300 311 1\n400 300 311 0\n' >"$dir/centre.txt"
"$bin" --headless --input "$dir/centre.txt" --screenshot "$dir/centre.png"

# Starts the lesson with the given options (log in $dir/window.log).
start_window() { start_lesson window "$bin" "$@"; }
geometry() { xdotool getwindowgeometry --shell "$window" | grep -E '^(WIDTH|HEIGHT)=' | tr '\n' ' '; }

title='３点から等しい距離にある点 — Equidistant'
for locale in C C.UTF-8; do
  LC_ALL=$locale start_window
  names=$(xprop -id "$window" _NET_WM_NAME WM_NAME)
  [[ $names == *"_NET_WM_NAME(UTF8_STRING) = \"$title\""* && $names == *"WM_NAME("*") = \"$title\""* ]] ||
    fail "with LC_ALL=$locale the title reads back as: $names"
  stop_lesson
done

# A scale too large for the display is reduced to the largest that fits, with
# one line on stderr; an empty SDL_AUDIODRIVER counts as unset, so no sound
# driver that this machine cannot have is tried (ALSA with no sound card
# fills stderr).
SDL_AUDIODRIVER= start_window --scale 16
[[ $(geometry) == "WIDTH=1280 HEIGHT=800 " ]] || fail "--scale 16 opened a window of $(geometry)"
stop_lesson
grep -qx 'equidistant: --scale 16 does not fit the display; using 2' "$dir/window.log" ||
  fail "--scale 16 said: $(cat "$dir/window.log")"
! grep -q ALSA "$dir/window.log" || fail "an empty SDL_AUDIODRIVER tried ALSA: $(cat "$dir/window.log")"

# Full screen and back. Keys need the focus.
start_window
windowed=$(geometry)
xdotool windowfocus --sync "$window" key F11
fullscreen_shown() {
  [[ $(geometry) == "WIDTH=1920 HEIGHT=1080 " ]] && import -window root "$dir/fullscreen.png" &&
    python3 "$here/picture_matches.py" "$dir/fullscreen.png" "$dir/start.png" 96 0 1728 1080 2>/dev/null
}
wait_until "$wait_limit" fullscreen_shown ||
  fail "F11 gave $(geometry), without the picture at 1728 x 1080 (see $dir/fullscreen.png)"
# A press held on the centre point: one steady tone, and its sign in the
# title and the bands beside the picture, for as long as it is held.
measure_window
beep_sign_shown() {
  [[ $(window_title) == *♪* ]] && import -window root "$dir/fullscreen-beep.png" &&
    [[ $(pixel_colour "$dir/fullscreen-beep.png" 40 540) == '#40E8F8' ]]
}
xdotool mousemove --window "$window" "$(window_x 300)" "$(window_y 285)" mousedown 1
wait_until "$wait_limit" beep_sign_shown ||
  fail "in full screen the beep showed as '$(window_title)', border $(pixel_colour "$dir/fullscreen-beep.png" 40 540)"
xdotool mouseup 1
xdotool key Escape
windowed_again() { [[ $(geometry) == "$windowed" ]]; }
wait_until "$wait_limit" windowed_again || fail "Esc left full screen at $(geometry), not $windowed"
# The lesson goes on in the window, the marker of the press in its picture.
measure_window
wait_for_picture "$dir/centre.png" "$dir/windowed.png" "Esc ended the lesson, or its window differs from the headless player"
kill -0 "$lesson" 2>/dev/null || fail "Esc ended the lesson"
stop_lesson

# No sign with --no-visual-beep, though the tone sounds: not even while the
# press held on the centre point shows its marker, and beeps on every pass.
start_window --no-visual-beep
measure_window
xdotool mousemove --window "$window" "$(window_x 300)" "$(window_y 285)" mousedown 1
wait_for_picture "$dir/centre.png" "$dir/no-visual-beep.png" "the press on the centre point showed no marker"
beeping=$(window_title)
xdotool mouseup 1
[[ $beeping != *♪* ]] || fail "--no-visual-beep still showed the beep: $beeping"
stop_lesson

for signal in HUP QUIT TERM; do
  rm -f "$dir/signal.png"
  start_window --screenshot "$dir/signal.png"
  kill -s "$signal" "$lesson"
  wait_lesson
  [[ $status -eq 0 && -s $dir/signal.png ]] || fail "SIG$signal ended the lesson with $status: $(cat "$dir/window.log")"
  same_picture "$dir/signal.png" "$dir/start.png" "after SIG$signal the screenshot differs from the start screen"
done

echo "window desktop e2e: all checks passed"
