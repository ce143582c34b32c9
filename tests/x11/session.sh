# Sourced by the end-to-end tests of the real window and by the window
# benchmarks: a private Xvfb, the program started in it, ways to close its
# window or stop it and wait for its end, and one cleanup for all of it; where
# the picture lies in the window, and what it shows; and waiting for a change.
# Expects $dir: a scratch folder, made if missing.

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# How long, in seconds, a test waits for any one change it looks for: far
# longer than the program needs, even under the sanitizers on a busy machine,
# so that only a change that never comes fails the test.
wait_limit=30

# Runs COMMAND every 20 ms until it succeeds; returns 1 once SECONDS have
# passed without.
# Usage: wait_until SECONDS COMMAND ARGS...
wait_until() {
  local deadline=$((${EPOCHREALTIME/./} + $1 * 1000000))
  shift
  until "$@"; do
    ((${EPOCHREALTIME/./} < deadline)) || return 1
    sleep 0.02
  done
}

# Whether the process has ended (or was never there).
gone() { ! kill -0 "$1" 2>/dev/null; }

xvfb=
lesson=
# Other programs on the display (a window manager); ended before Xvfb.
display_programs=()
x11_cleanup() {
  local ended=0 program
  end_lesson || ended=$?
  for program in "${display_programs[@]}"; do kill "$program" 2>/dev/null || true; wait "$program" || true; done
  # Xvfb can take more than a second to go after SIGTERM.
  if [[ -n $xvfb ]]; then kill "$xvfb" 2>/dev/null || true; wait "$xvfb" || true; fi
  ((ended == 0)) || fail "the lesson did not end on SIGTERM"
}
trap x11_cleanup EXIT
# A command that fails under set -e says which, rather than ending the test
# without a word.
set -E
trap 'status=$?; [[ $- != *e* ]] || echo "FAIL: ${BASH_SOURCE[0]}:$LINENO: $BASH_COMMAND exited with $status" >&2' ERR

# Starts Xvfb with a screen of the given size (default 1280x1024x24) and a
# black root, so a window's first drawing shows. Xvfb picks a free display
# itself and writes its number to fd 3.
start_xvfb() {
  mkdir -p "$dir"
  # A display number left from an earlier run would be read before Xvfb
  # empties the file in the background.
  rm -f "$dir/display"
  Xvfb -displayfd 3 -br -screen 0 "${1:-1280x1024x24}" -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
  xvfb=$!
  wait_until "$wait_limit" test -s "$dir/display" || fail "Xvfb did not start: $(cat "$dir/xvfb.log")"
  export DISPLAY=:$(cat "$dir/display")
  # Under AddressSanitizer: X11 and D-Bus keep some memory until exit; that
  # is theirs, not a leak of ours.
  printf 'leak:libX11.so\nleak:libdbus-1.so\n' >"$dir/lsan.supp"
  export LSAN_OPTIONS="suppressions=$dir/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
}

# Starts the command (log in $dir/NAME.log), waits for its window and its
# first frame (anything but the black of a window not drawn yet), and sets
# $lesson and $window. Sound goes to the dummy driver unless SDL_AUDIODRIVER
# is set, also when it is set empty.
start_lesson() {
  lesson_log=$dir/$1.log
  shift
  SDL_AUDIODRIVER=${SDL_AUDIODRIVER-dummy} "$@" >"$lesson_log" 2>&1 &
  lesson=$!
  # sed reads all that xdotool writes: head would leave after the first
  # line, and xdotool, cut off while it still writes, would fail the pipe.
  window=$(timeout "$wait_limit" xdotool search --sync --pid "$lesson" | sed -n 1p) ||
    fail "no window appeared: $(cat "$lesson_log")"
  wait_until "$wait_limit" window_drawn || fail "the window showed no frame: $(cat "$lesson_log")"
}
# Whether the window shows anything but black.
window_drawn() {
  local brightest
  brightest=$(import -window "$window" -format '%[fx:maxima]' info: 2>/dev/null) && [[ -n $brightest && $brightest != 0 ]]
}

# Waits for the lesson to end and sets $status to its exit status.
wait_lesson() {
  status=0
  wait "$lesson" || status=$?
  lesson=
}

# Ends the lesson, if it runs, with SIGTERM; one that is still there after
# $wait_limit s is killed and fails the test (rather than hang it).
end_lesson() {
  if [[ -n $lesson ]] && kill -0 "$lesson" 2>/dev/null; then
    kill "$lesson"
    if ! wait_until "$wait_limit" gone "$lesson"; then
      kill -9 "$lesson"
      wait "$lesson" || true
      lesson=
      return 1
    fi
    wait "$lesson" || true
  fi
  lesson=
}
stop_lesson() { end_lesson || fail "the lesson did not end on SIGTERM"; }

# Closes the window as a window manager does, waits for the lesson to end and
# checks that it ended with 0.
close_lesson() {
  python3 "$(dirname "${BASH_SOURCE[0]}")/close_window.py" "$window"
  wait_until "$wait_limit" gone "$lesson" || fail "closing the window did not end the program"
  wait_lesson
  [[ $status -eq 0 ]] || fail "closing the window ended the program with $status: $(cat "$lesson_log")"
}

window_title() { xprop -id "$window" _NET_WM_NAME; }

# Where the picture lies in the window: in the middle, as large as the
# window holds with the screen's aspect; a replay's window (given the band's
# rows, 24) holds a band under it, scaled alike, the two in the middle. Sets
# picture_w, picture_h, left, top, and band_top, band_h.
# Usage: measure_window [BAND_ROWS]
measure_window() {
  local rows=$((400 + ${1:-0})) height
  eval "$(xdotool getwindowgeometry --shell "$window")"
  if ((WIDTH * rows <= HEIGHT * 640)); then
    picture_w=$WIDTH picture_h=$((WIDTH * 400 / 640)) height=$((WIDTH * rows / 640))
  else
    picture_w=$((HEIGHT * 640 / rows)) picture_h=$((HEIGHT * 400 / rows)) height=$HEIGHT
  fi
  left=$(((WIDTH - picture_w) / 2))
  top=$(((HEIGHT - height) / 2))
  band_top=$((top + picture_h)) band_h=$((height - picture_h))
}

# The window pixel in the middle of those that show screen pixel (x, y).
window_x() { echo $((left + (2 * $1 + 1) * picture_w / 1280)); }
window_y() { echo $((top + (2 * $1 + 1) * picture_h / 800)); }

# Fails with "WHAT in N pixels" unless pictures A and B are the same.
# Usage: same_picture A B WHAT
same_picture() {
  local differing
  differing=$(compare -metric AE "$1" "$2" null: 2>&1 || true)
  [[ $differing == 0 ]] || fail "$3 in $differing pixels (see $dir)"
}

# Saves in OUT what the window shows of the screen, at the screen's size
# (after measure_window).
window_picture() {
  import -window "$window" png:- |
    convert - -crop "${picture_w}x${picture_h}+$left+$top" +repage -sample '640x400!' "$1"
}

# Whether the window shows exactly the screen in EXPECTED, saved in OUT.
# Usage: window_shows EXPECTED OUT
window_shows() {
  window_picture "$2" 2>/dev/null && [[ $(compare -metric AE "$1" "$2" null: 2>&1) == 0 ]]
}

# Waits until the window shows exactly the screen in EXPECTED (after
# measure_window), and leaves it in OUT; fails with "WHAT in N pixels" if it
# never does.
# Usage: wait_for_picture EXPECTED OUT WHAT
wait_for_picture() {
  wait_until "$wait_limit" window_shows "$1" "$2" || same_picture "$2" "$1" "$3"
}

# The colour (#RRGGBB) of pixel (x, y) of a picture file, or of the picture
# on stdin for -.
# Usage: pixel_colour FILE|- X Y
pixel_colour() {
  convert "$1" -crop "1x1+$2+$3" +repage -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}'
}
