# Sourced by the end-to-end tests of the real window and by the window
# benchmarks: a private Xvfb, the program started in it, ways to close its
# window or stop it and wait for its end, and one cleanup for all of it; where
# the picture lies in the window, and what it shows.
# Expects $dir: a scratch folder, made if missing.

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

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
  for _ in $(seq 100); do [[ -s $dir/display ]] && break; sleep 0.05; done
  [[ -s $dir/display ]] || fail "Xvfb did not start: $(cat "$dir/xvfb.log")"
  export DISPLAY=:$(cat "$dir/display")
  # Under AddressSanitizer: X11 and D-Bus keep some memory until exit; that
  # is theirs, not a leak of ours.
  printf 'leak:libX11.so\nleak:libdbus-1.so\n' >"$dir/lsan.supp"
  export LSAN_OPTIONS="suppressions=$dir/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
}

# Starts the command (log in $dir/NAME.log), waits for its window and its
# first frame, and sets $lesson and $window. Sound goes to the dummy driver
# unless SDL_AUDIODRIVER is set, also when it is set empty.
start_lesson() {
  lesson_log=$dir/$1.log
  shift
  SDL_AUDIODRIVER=${SDL_AUDIODRIVER-dummy} "$@" >"$lesson_log" 2>&1 &
  lesson=$!
  # sed reads all that xdotool writes: head would leave after the first
  # line, and xdotool, cut off while it still writes, would fail the pipe.
  window=$(timeout 10 xdotool search --sync --pid "$lesson" | sed -n 1p) ||
    fail "no window appeared: $(cat "$lesson_log")"
  sleep 0.5  # the first frame
}

# Waits for the lesson to end and sets $status to its exit status.
wait_lesson() {
  status=0
  wait "$lesson" || status=$?
  lesson=
}

# Ends the lesson, if it runs, with SIGTERM; one that is still there after
# 5 s is killed and fails the test (rather than hang it).
end_lesson() {
  if [[ -n $lesson ]] && kill -0 "$lesson" 2>/dev/null; then
    kill "$lesson"
    for _ in $(seq 50); do kill -0 "$lesson" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$lesson" 2>/dev/null; then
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
  for _ in $(seq 100); do kill -0 "$lesson" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$lesson" 2>/dev/null && fail "closing the window did not end the program"
  wait_lesson
  [[ $status -eq 0 ]] || fail "closing the window ended the program with $status: $(cat "$lesson_log")"
}

# Where the picture lies in the window: in the middle, as large as the
# window holds with the screen's aspect.
measure_window() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
  if ((WIDTH * 400 <= HEIGHT * 640)); then
    picture_w=$WIDTH picture_h=$((WIDTH * 400 / 640))
  else
    picture_w=$((HEIGHT * 640 / 400)) picture_h=$HEIGHT
  fi
  left=$(((WIDTH - picture_w) / 2))
  top=$(((HEIGHT - picture_h) / 2))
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

# The colour (#RRGGBB) of pixel (x, y) of a picture file, or of the picture
# on stdin for -.
# Usage: pixel_colour FILE|- X Y
pixel_colour() {
  convert "$1" -crop "1x1+$2+$3" +repage -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}'
}
