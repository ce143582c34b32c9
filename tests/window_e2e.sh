#!/usr/bin/env bash
# The real lesson window under Xvfb: the first frame it shows is the whole
# start screen; clicks reach the lesson (a quick click and held presses on
# menu items, a press held on the centre point, a click in the border around
# the picture); a held menu item never flickers; a window of any size shows
# the picture as large as it holds, crisply; the window shows exactly what
# the headless player draws for the same clicks; the centre point sounds one
# steady tone, shown in the title and the border for as long as it sounds;
# and closing the window ends the program with 0.
# (With no display at all: tests/cli_test.cpp; full screen, the title under
# a window manager and signals: window_desktop_e2e.sh.)
# Usage: window_e2e.sh EQUIDISTANT PROBE [SCRATCH_DIR]
set -euo pipefail

bin=$(realpath "$1")
probe=$(realpath "$2")
here=$(dirname "$(realpath "$0")")
dir=${3:-$(mktemp -d)}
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
# empties the file in the background. A black root (-br), so the window's
# first drawing shows.
rm -f "$dir/display"
Xvfb -displayfd 3 -br -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [[ -s $dir/display ]] && break; sleep 0.05; done
[[ -s $dir/display ]] || fail "Xvfb did not start: $(cat "$dir/xvfb.log")"
export DISPLAY=:$(cat "$dir/display")

# Under AddressSanitizer: X11 and D-Bus keep some memory until exit; that is
# theirs, not a leak of ours.
printf 'leak:libX11.so\nleak:libdbus-1.so\n' >"$dir/lsan.supp"
export LSAN_OPTIONS="suppressions=$dir/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

echo "500 close" >"$dir/start.txt"
"$bin" --headless --input "$dir/start.txt" --screenshot "$dir/start.png"

# The first frame the X server shows of the window (1280 x 800, centred on
# the screen) is the whole start screen, not a part of it.
SDL_AUDIODRIVER=dummy "$probe" start 0 112 1280 800 --save "$dir/first.ppm" -- "$bin" >/dev/null ||
  fail "the window showed nothing"
convert "$dir/first.ppm" -sample '640x400!' "$dir/first.png"
differing=$(compare -metric AE "$dir/first.png" "$dir/start.png" null: 2>&1) || true
[[ $differing == 0 ]] || fail "the first frame differs from the start screen in $differing pixels (see $dir)"

rm -f "$dir/beep.raw"
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$dir/beep.raw" \
  "$bin" --screenshot "$dir/window-final.png" >"$dir/window.log" 2>&1 &
lesson=$!
window=$(timeout 10 xdotool search --sync --pid "$lesson" | head -n 1) || fail "no window appeared"
sleep 0.5  # the lesson's first frame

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
# Moves to the window pixel (x, y) and lets the lesson see the move before a
# press: a move and a press arriving together between the lesson's reads of y
# and of the buttons would pair the old y with the new x.
move_to() {
  xdotool mousemove --window "$window" "$1" "$2"
  sleep 0.2
}
# Moves to the middle of the window pixels that show screen pixel (x, y).
point_at() {
  move_to $((left + (2 * $1 + 1) * picture_w / 1280)) $((top + (2 * $2 + 1) * picture_h / 800))
}

measure_window
((picture_w == 1280 && picture_h == 800 && left == 0 && top == 0)) ||
  fail "the window is ${WIDTH}x${HEIGHT} with the picture at ${picture_w}x${picture_h}+$left+$top"
# Item 3 held for 0.6 s: the menu test redraws every label on every pass,
# the chosen one plain before highlighted, and no frame may show that.
eval "$(xdotool getwindowgeometry --shell "$window")"
read -r _ changes _ returns < <("$probe" hold $((X + 240)) $((Y + 12)) 96 24 600)
((changes >= 1 && returns == 0)) || fail "holding item 3: $changes changes, $returns back to an earlier picture"
sleep 0.3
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

# A size that is no whole multiple of the screen: the picture fills its
# width, with a border above and below.
xdotool windowsize "$window" 1100 760
sleep 0.3
measure_window
((picture_w == 1100 && picture_h == 687 && top == 36)) || fail "resizing gave ${WIDTH}x${HEIGHT}"
title() { xprop -id "$window" _NET_WM_NAME; }
border_pixel() {
  import -window "$window" -crop 1x1+$((WIDTH / 2))+$((top / 2)) +repage -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}'
}
[[ $(title) != *♪* && $(border_pixel) == '#000000' ]] || fail "a beep shows before any beep"
# The centre point, equally far from A, B and C: a marker, and a tone for as
# long as the button is held there, shown in the title and the border.
point_at 300 285
xdotool mousedown 1
sleep 0.3
sign_title=$(title) sign_border=$(border_pixel)
xdotool mouseup 1
sleep 0.4
[[ $sign_title == *♪* && $sign_border == '#40E8F8' ]] ||
  fail "the beep showed as '$sign_title' and border $sign_border"
[[ $(title) != *♪* && $(border_pixel) == '#000000' ]] || fail "the sign of the beep stayed: $(title)"
# A click in the border above the menu counts as on the screen's edge: item 1.
move_to $((left + 20)) $((top / 2))
xdotool click 1
sleep 0.5
import -window "$window" "$dir/window-odd.png"

# Back at a whole multiple, for a pixel-exact look.
xdotool windowsize "$window" 1280 800
sleep 0.3
measure_window
import -window "$window" "$dir/window-full.png"
convert "$dir/window-full.png" -crop "${picture_w}x${picture_h}+$left+$top" +repage \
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
100 120 7 1
700 120 7 0
1100 264 5 1
1110 264 5 0
2000 216 5 1
2100 216 5 0
3000 300 311 1
3300 300 311 0
3500 0 0 1
3510 0 0 0
4000 close
EOF
"$bin" --headless --input "$dir/clicks.txt" --screenshot "$dir/headless.png"
python3 "$here/picture_matches.py" "$dir/window-odd.png" "$dir/headless.png" 0 36 1100 687 ||
  fail "at 1100 x 760 the window does not show the picture filling its width (see $dir)"

for shot in window window-final; do
  differing=$(compare -metric AE "$dir/$shot.png" "$dir/headless.png" null: 2>&1) || true
  [[ $differing == 0 ]] || fail "$shot.png and headless.png differ in $differing pixels (see $dir)"
done

# A press held 0.3 s on the centre point beeps on every pass: one steady
# tone for the hold and 0.1 s after, 22050 samples a second, and no more.
python3 - "$dir/beep.raw" <<'EOF'
import array, sys
samples = array.array("h", open(sys.argv[1], "rb").read())
loud = sum(1 for s in samples if abs(s) > 1000)
if not 0.3 * 22050 <= loud <= 0.6 * 22050:
    sys.exit(f"FAIL: {loud} loud samples in {sys.argv[1]}, expected one steady tone")
EOF

echo "window e2e: all checks passed"
