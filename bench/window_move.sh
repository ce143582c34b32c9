#!/usr/bin/env bash
# The lesson window while vertex A moves (menu item 7), in a window at twice
# the screen's size and in full screen on a 1920 x 1080 display (no window
# manager: the window lays itself over the display, the picture at 1728 x
# 1080), against the reference window showing a new picture as often: the CPU
# time of all threads of the program and of the X server over 6 s, from 0.5 s
# after the click.
# Usage: bench/window_move.sh [BUILD_DIR] [ROUNDS]
bench_screen=1920x1080x24
source "$(dirname "$0")/window_bench_lib.sh" "${1:-}"
rounds=${2:-3}
seconds=6

declare -A layouts=([window]="--scale 2" [full]="--fullscreen")
full_screen_shown() { [[ $(xdotool getwindowgeometry --shell "$window") == *$'WIDTH=1920\nHEIGHT=1080'* ]]; }

# Clicks menu item 7 (screen pixel (312, 10), in the middle of its cell) or,
# in the reference, there too, and waits until the window shows something new.
window_sum() { import -window "$window" rgb:- | md5sum; }
shows_other() { [[ $(window_sum) != "$1" ]]; }
click_item_7() {
  measure_window
  xdotool mousemove $((X + $(window_x 312))) $((Y + $(window_y 10)))
  local before
  before=$(window_sum)
  xdotool click 1
  wait_until "$wait_limit" shows_other "$before" || fail "the click on item 7 changed nothing"
}
for _ in $(seq "$rounds"); do
  for layout in window full; do
    for program in ours reference; do
      if [[ $program == ours ]]; then
        start_program ours ${layouts[$layout]}
      else
        start_program reference --move ${layouts[$layout]/--scale 2/}
      fi
      [[ $layout == window ]] || wait_until "$wait_limit" full_screen_shown ||
        fail "no full screen: $(xdotool getwindowgeometry "$window")"
      click_item_7
      sleep 0.5
      program_cpu=$(cpu_ns "$lesson") server_cpu=$(cpu_ns "$xvfb")
      sleep "$seconds"
      used=$(($(cpu_ns "$lesson") - program_cpu))
      echo "$program $used" >>"$dir/cpu-$layout"
      echo "$program $(($(cpu_ns "$xvfb") - server_cpu))" >>"$dir/xvfb-$layout"
      [[ $program == reference ]] || echo "$layout $used" >>"$dir/ours"
      stop_lesson
    done
  done
done
percent=$(awk -v s=$seconds 'BEGIN { print 100 / (s * 1e9) }')
echo "CPU while A moves, window at 2x (1280 x 800), in % of a core:"
summarise % "$percent" <"$dir/cpu-window"
echo "  the X server's:"
summarise % "$percent" <"$dir/xvfb-window"
echo "CPU while A moves, full screen (1920 x 1080, the picture 1728 x 1080):"
summarise % "$percent" <"$dir/cpu-full"
echo "  the X server's:"
summarise % "$percent" <"$dir/xvfb-full"
echo "the lesson's CPU, full screen against the 2x window:"
summarise % "$percent" full window <"$dir/ours"
