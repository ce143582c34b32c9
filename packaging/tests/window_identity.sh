#!/usr/bin/env bash
# The lesson window under Xvfb carries what the desktop needs to match it to
# its desktop entry and show its icon: WM_CLASS equal to the entry's
# StartupWMClass, and a 64 x 64 _NET_WM_ICON.
# Usage: window_identity.sh EQUIDISTANT DESKTOP_FILE [SCRATCH_DIR]
set -euo pipefail
bin=$(realpath "$1")
desktop=$2
dir=${3:-$(mktemp -d)}

source "$(dirname "$(realpath "$0")")/../../tests/x11/session.sh"
start_xvfb
start_lesson window "$bin"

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
