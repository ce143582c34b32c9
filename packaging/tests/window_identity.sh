#!/usr/bin/env bash
# The lesson window under Xvfb carries what the desktop needs to match it to
# its desktop entry and show its icon: WM_CLASS equal to the entry's
# StartupWMClass, and a 64 x 64 _NET_WM_ICON.
# Usage: window_identity.sh EQUIDISTANT DESKTOP_FILE [SCRATCH_DIR]
set -euo pipefail
bin=$(realpath "$1")
desktop=$2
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
  if [[ -n $xvfb ]]; then kill "$xvfb" 2>/dev/null || true; wait "$xvfb" || true; fi
}
trap cleanup EXIT

# A display number left from an earlier run would be read before Xvfb
# empties the file in the background.
rm -f "$dir/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [[ -s $dir/display ]] && break; sleep 0.05; done
[[ -s $dir/display ]] || fail "Xvfb did not start: $(cat "$dir/xvfb.log")"
export DISPLAY=:$(cat "$dir/display")
printf 'leak:libX11.so\nleak:libdbus-1.so\n' >"$dir/lsan.supp"
export LSAN_OPTIONS="suppressions=$dir/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

SDL_AUDIODRIVER=dummy "$bin" >"$dir/window.log" 2>&1 &
lesson=$!
window=$(timeout 10 xdotool search --sync --pid "$lesson" | sed -n 1p) || fail "no window appeared"

wm_class=$(grep -m1 '^StartupWMClass=' "$desktop" | cut -d= -f2)
[[ -n $wm_class ]] || fail "$desktop has no StartupWMClass"
# WM_CLASS(STRING) = "instance", "class": the desktop matches the class.
class=$(xprop -id "$window" WM_CLASS | sed -n 's/.*= ".*", "\(.*\)"$/\1/p')
[[ $class == "$wm_class" ]] || fail "the window's class is '$class', the desktop entry says '$wm_class'"

# xprop shows the icon as a picture under the line "Icon (W x H):".
# sed reads the whole dump: head would leave early, and xprop, cut off while it
# still writes, would fail the pipe now and then.
icon=$(xprop -id "$window" _NET_WM_ICON | sed -n 1p)
[[ $icon == *"Icon (64 x 64)"* ]] || fail "the window has no 64 x 64 icon: $icon"
echo "ok: class $class, 64 x 64 icon"
