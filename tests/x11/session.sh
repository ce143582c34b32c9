# Sourced by the end-to-end tests of the real window: a private Xvfb, the
# lesson started in it, and ways to close its window and wait for its end.
# Expects $dir (a scratch folder) and a fail() function.

xvfb=
lesson=
x11_cleanup() {
  if [[ -n $lesson ]] && kill -0 "$lesson" 2>/dev/null; then kill "$lesson"; wait "$lesson" || true; fi
  # Xvfb can take more than a second to go after SIGTERM.
  if [[ -n $xvfb ]]; then kill "$xvfb" 2>/dev/null || true; wait "$xvfb" || true; fi
}
trap x11_cleanup EXIT
# A command that fails under set -e says which, rather than ending the test
# without a word.
set -E
trap 'status=$?; [[ $- != *e* ]] || echo "FAIL: ${BASH_SOURCE[0]}:$LINENO: $BASH_COMMAND exited with $status" >&2' ERR

# Xvfb picks a free display itself and writes its number to fd 3.
start_xvfb() {
  # A display number left from an earlier run would be read before Xvfb
  # empties the file in the background.
  rm -f "$dir/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
  xvfb=$!
  for _ in $(seq 100); do [[ -s $dir/display ]] && break; sleep 0.05; done
  [[ -s $dir/display ]] || fail "Xvfb did not start: $(cat "$dir/xvfb.log")"
  export DISPLAY=:$(cat "$dir/display")
  # Under AddressSanitizer: X11 and D-Bus keep some memory until exit; that
  # is theirs, not a leak of ours.
  printf 'leak:libX11.so\nleak:libdbus-1.so\n' >"$dir/lsan.supp"
  export LSAN_OPTIONS="suppressions=$dir/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
}

# Starts the lesson with the given arguments (log in $dir/$1.log) and sets
# $lesson and $window.
start_lesson() {
  local name=$1
  shift
  SDL_AUDIODRIVER=dummy "$@" >"$dir/$name.log" 2>&1 &
  lesson=$!
  window=$(timeout 10 xdotool search --sync --pid "$lesson" | head -n 1) || fail "no window appeared: $(cat "$dir/$name.log")"
  sleep 0.5  # the lesson's first frame
}

# Where the picture lies in the window: in the middle, at the largest whole
# scale that fits.
measure_window() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
  scale=$((WIDTH / 640 < HEIGHT / 400 ? WIDTH / 640 : HEIGHT / 400))
  ((scale >= 1)) || fail "window ${WIDTH}x${HEIGHT} is smaller than the screen"
  left=$(((WIDTH - 640 * scale) / 2))
  top=$(((HEIGHT - 400 * scale) / 2))
}

# The window pixel in the middle of screen pixel (x, y).
window_x() { echo $((left + $1 * scale + scale / 2)); }
window_y() { echo $((top + $1 * scale + scale / 2)); }

# Closes the window as a window manager does, waits for the lesson to end and
# checks that it ended with 0.
close_lesson() {
  python3 "$(dirname "${BASH_SOURCE[0]}")/close_window.py" "$window"
  for _ in $(seq 100); do kill -0 "$lesson" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$lesson" 2>/dev/null && fail "closing the window did not end the program"
  local status=0
  wait "$lesson" || status=$?
  lesson=
  [[ $status -eq 0 ]] || fail "closing the window ended the program with $status: $(cat "$dir"/*.log)"
}

# The number of pixels in which two pictures differ.
differing_pixels() {
  compare -metric AE "$1" "$2" null: 2>&1 || true
}
