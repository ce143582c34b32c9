#!/usr/bin/env bash
# The real lesson window under Xvfb: clicks reach the lesson (a quick click
# and a held press on menu items, a click on the centre point, a click in the
# border around the picture), the window
# shows exactly what the headless player draws for the same clicks, the
# centre point beeps once, and closing the window ends the program with 0.
# (With no display at all: tests/cli_test.cpp.)
# Usage: window_e2e.sh EQUIDISTANT [SCRATCH_DIR]
set -euo pipefail

bin=$(realpath "$1")
dir=${2:-$(mktemp -d)}
mkdir -p "$dir"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

xvfb=
lesson=
cleanup() {
  if [[ -n $lesson ]] && kill -0 "$lesson" 2>/dev/null; then kill "$lesson"; wait "$lesson" || true; fi
  # Xvfb can take more than a second to go after SIGTERM.
  if [[ -n $xvfb ]]; then kill "$xvfb" 2>/dev/null || true; wait "$xvfb" || true; fi
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number to fd 3.
# A display number left from an earlier run would be read before Xvfb
# empties the file in the background.
rm -f "$dir/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [[ -s $dir/display ]] && break; sleep 0.05; done
[[ -s $dir/display ]] || fail "Xvfb did not start: $(cat "$dir/xvfb.log")"
export DISPLAY=:$(cat "$dir/display")

# Under AddressSanitizer: X11 and D-Bus keep some memory until exit; that is
# theirs, not a leak of ours.
printf 'leak:libX11.so\nleak:libdbus-1.so\n' >"$dir/lsan.supp"
export LSAN_OPTIONS="suppressions=$dir/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

rm -f "$dir/beep.raw"
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$dir/beep.raw" \
  "$bin" --screenshot "$dir/window-final.png" >"$dir/window.log" 2>&1 &
lesson=$!
window=$(timeout 10 xdotool search --sync --pid "$lesson" | head -n 1) || fail "no window appeared"
sleep 0.5  # the lesson's first frame

# Where the picture lies in the window: in the middle, at the largest whole
# scale that fits.
measure_window() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
  scale=$((WIDTH / 640 < HEIGHT / 400 ? WIDTH / 640 : HEIGHT / 400))
  ((scale >= 1)) || fail "window ${WIDTH}x${HEIGHT} is smaller than the screen"
  left=$(((WIDTH - 640 * scale) / 2))
  top=$(((HEIGHT - 400 * scale) / 2))
}
# Moves to the window pixel (x, y) and lets the lesson see the move before a
# press: a move and a press arriving together between the lesson's reads of y
# and of the buttons would pair the old y with the new x.
move_to() {
  xdotool mousemove --window "$window" "$1" "$2"
  sleep 0.2
}
# Moves to the middle of the window pixels that show screen pixel (x, y).
point_at() {
  move_to $((left + $1 * scale + scale / 2)) $((top + $2 * scale + scale / 2))
}

measure_window
# Item 6 (bisectors on) by a quick click: press and release arrive together.
point_at 264 5
xdotool click 1
sleep 0.8  # the toggle's 250 ms delay loop
# Item 5 (triangle outline on) by a held press.
point_at 216 5
xdotool mousedown 1
sleep 0.1
xdotool mouseup 1
sleep 0.8  # the toggle's 250 ms pause

# A size that is no whole multiple of the screen: scale 1 with a border all
# round, and the picture drawn again.
xdotool windowsize "$window" 1200 850
sleep 0.3
measure_window
((scale == 1 && left > 0 && top > 0)) || fail "resizing gave ${WIDTH}x${HEIGHT}"
# The centre point, equally far from A, B and C: a marker and a beep.
point_at 300 285
xdotool click 1
sleep 0.3
# A click in the border left of the menu counts as on the screen's edge: item 1.
move_to $((left / 2)) $((top + 5))
xdotool click 1
sleep 0.5

import -window "$window" "$dir/window-full.png"
convert "$dir/window-full.png" -crop "$((640 * scale))x$((400 * scale))+$left+$top" +repage \
  -sample '640x400!' "$dir/window.png"

# Closing the window sends WM_DELETE_WINDOW, which SDL reports as a quit.
python3 - "$window" <<'EOF'
import ctypes, sys

class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

class XEvent(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(XEvent)]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
display = x11.XOpenDisplay(None)
window = int(sys.argv[1])
event = XEvent()
event.xclient.type = 33  # ClientMessage
event.xclient.window = window
event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
event.xclient.format = 32
event.xclient.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
x11.XSendEvent(display, window, 0, 0, ctypes.byref(event))
x11.XCloseDisplay(display)  # flushes the event
EOF
for _ in $(seq 100); do kill -0 "$lesson" 2>/dev/null || break; sleep 0.1; done
kill -0 "$lesson" 2>/dev/null && fail "closing the window did not end the program"
set +e
wait "$lesson"
status=$?
set -e
lesson=
[[ $status -eq 0 ]] || fail "closing the window ended the program with $status: $(cat "$dir/window.log")"

# The same clicks for the headless player (y raw = screen y * 1.09).
cat >"$dir/clicks.txt" <<'EOF'
100 264 5 1
110 264 5 0
1000 216 5 1
1100 216 5 0
2000 300 311 1
2010 300 311 0
2500 0 5 1
2510 0 5 0
3000 close
EOF
"$bin" --headless --input "$dir/clicks.txt" --screenshot "$dir/headless.png"

for shot in window window-final; do
  differing=$(compare -metric AE "$dir/$shot.png" "$dir/headless.png" null: 2>&1) || true
  [[ $differing == 0 ]] || fail "$shot.png and headless.png differ in $differing pixels (see $dir)"
done

# One beep is 0.1 s of tone, 2205 samples at 22050 Hz; a click may restart it
# but must not queue more.
python3 - "$dir/beep.raw" <<'EOF'
import array, sys
samples = array.array("h", open(sys.argv[1], "rb").read())
loud = sum(1 for s in samples if abs(s) > 1000)
if not 1500 <= loud <= 3 * 2205:
    sys.exit(f"FAIL: {loud} loud samples in {sys.argv[1]}, expected about one beep's worth")
EOF

echo "window e2e: all checks passed"
