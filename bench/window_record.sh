#!/usr/bin/env bash
# The recording's writes while the pointer glides over the window (250 moves,
# one every 8 ms as a pupil's mouse reports them): the write system calls of
# the lesson's main thread, which draws and takes the input, and of its other
# threads (/proc/PID/task/TID/io). With EQUIDISTANT_BEFORE set to another
# build of the lesson, that one is measured first, as "before".
# Usage: bench/window_record.sh [BUILD_DIR]
source "$(dirname "$0")/window_bench_lib.sh" "${1:-}"

writes_of() { awk '/syscw/ { print $2 }' "$1/io"; }
main_writes() { writes_of /proc/"$lesson"/task/"$lesson"; }
other_writes() {
  local n=0 task
  for task in /proc/"$lesson"/task/*; do [[ ${task##*/} == "$lesson" ]] || n=$((n + $(writes_of "$task"))); done
  echo "$n"
}
measure() {
  local name=$1 program=$2
  start_lesson "$name" "$program" --record "$dir/$name.txt"
  local main others moves=() i
  main=$(main_writes)
  others=$(other_writes)
  for i in $(seq 250); do moves+=(mousemove --window "$window" $((100 + i * 4)) $((300 + i % 50)) sleep 0.008); done
  xdotool "${moves[@]}"
  sleep 0.3  # the writer's last lines, 0.1 s at most after they came
  echo "  $name: $(($(main_writes) - main)) writes on the main thread, $(($(other_writes) - others)) on the others"
  stop_lesson
}
echo "write system calls while the pointer glides, recording:"
[[ -z ${EQUIDISTANT_BEFORE:-} ]] || measure before "$EQUIDISTANT_BEFORE"
measure ours "$ours"
