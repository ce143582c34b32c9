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
for _ in $(seq 200); do [[ -e $dir/wm-ready ]] && break; sleep 0.05; done
[[ -e $dir/wm-ready ]] || fail "openbox did not start: $(cat "$dir/openbox.log")"

echo "500 close" >"$dir/start.txt"
"$bin" --headless --input "$dir/start.txt" --screenshot "$dir/start.png"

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
sleep 0.7
[[ $(geometry) == "WIDTH=1920 HEIGHT=1080 " ]] || fail "F11 gave $(geometry)"
import -window root "$dir/fullscreen.png"
python3 "$here/picture_matches.py" "$dir/fullscreen.png" "$dir/start.png" 96 0 1728 1080 ||
  fail "full screen does not show the picture at 1728 x 1080 (see $dir)"
# A press held on the centre point: one steady tone, and its sign.
measure_window
xdotool mousemove --window "$window" "$(window_x 300)" "$(window_y 285)" mousedown 1
sleep 0.3
import -window root "$dir/fullscreen-beep.png"
beeping=$(xprop -id "$window" _NET_WM_NAME)
xdotool mouseup 1
border=$(pixel_colour "$dir/fullscreen-beep.png" 40 540)
[[ $beeping == *♪* && $border == '#40E8F8' ]] || fail "in full screen the beep showed as '$beeping', border $border"
xdotool key Escape
sleep 0.7
[[ $(geometry) == "$windowed" ]] || fail "Esc left full screen at $(geometry), not $windowed"
kill -0 "$lesson" 2>/dev/null || fail "Esc ended the lesson"
stop_lesson

# No sign with --no-visual-beep, though the tone sounds.
start_window --no-visual-beep
measure_window
xdotool mousemove --window "$window" "$(window_x 300)" "$(window_y 285)" mousedown 1
sleep 0.3
beeping=$(xprop -id "$window" _NET_WM_NAME)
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
