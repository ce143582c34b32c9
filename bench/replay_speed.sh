#!/usr/bin/env bash
# What replaying costs, side by side, medians of RUNS runs:
# - 45 quiet minutes (the pointer still, nothing clicked) beside a pupil's 45
#   minutes (pupil_script.py, recorded): the headless player's wall time, and
#   the same net of the process's start (a script that closes at once), and
#   `--class` on 40 of each, where the files are replayed in one process;
# - `--class` on 40 such recordings beside the floor that only parses their
#   lines (parse_floor), and on 1, 2, 4, 8 and all cores (taskset), as the
#   speed-up over one core;
# - the machine's own ceiling for that speed-up: as many copies of the
#   one-core run at once as there are cores, each on a core of its own, done
#   in the time of one copy alone times the slowdown each copy sees (shared
#   caches, memory, clock, and whatever else runs on the machine).
# Usage: bench/replay_speed.sh [path/to/equidistant] [path/to/parse_floor] [RUNS]
set -euo pipefail
program=$(realpath "${1:-build/app/equidistant}")
floor=$(realpath "${2:-build/bench/parse_floor}")
runs=${3:-5}
here=$(cd "$(dirname "$0")" && pwd)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# The median wall time in ms of a command, RUNS runs.
median_ms() {
  for _ in $(seq "$runs"); do
    local start; start=$(date +%s%N)
    "$@" >/dev/null
    echo $(( ($(date +%s%N) - start) / 1000 ))
  done | sort -n | awk '{ t[NR] = $1 } END { m = NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2; printf "%.1f", m / 1000 }'
}
ratio() { echo "scale=3; $1 / $2" | bc; }

"$here/class_recordings.sh" 40 45 "$program" "$dir/recordings" pupil
printf '100 300 311 0\n2700000 close\n' >"$dir/quiet.txt"
printf '100 close\n' >"$dir/start.txt"
pupil=$dir/recordings/pupil-1.txt

quiet=$(median_ms "$program" --headless --input "$dir/quiet.txt")
busy=$(median_ms "$program" --headless --input "$pupil")
start=$(median_ms "$program" --headless --input "$dir/start.txt")
echo "45 quiet minutes: $quiet ms; a pupil's 45 minutes: $busy ms; the process's start alone: $start ms"
echo "quiet / pupil: $(ratio "$quiet" "$busy") (net of the start: $(ratio "$(echo "$quiet - $start" | bc)" "$(echo "$busy - $start" | bc)"))"

mkdir "$dir/quiet"
for i in $(seq 40); do
  "$program" --headless --input "$dir/quiet.txt" --pupil "生徒$i" --record "$dir/quiet/pupil-$i.txt"
done
quiet_class=$(median_ms "$program" --class "$dir/report" "$dir/quiet")
pupil_class=$(median_ms "$program" --class "$dir/report" "$dir/recordings")
echo "--class on 40 quiet recordings: $quiet_class ms; on 40 pupils': $pupil_class ms;" \
     "quiet / pupil: $(ratio "$quiet_class" "$pupil_class")"

floor_ms=$(median_ms "$floor" "$dir"/recordings/*.txt)
report_ms=$pupil_class
echo "--class on 40 recordings: $report_ms ms on $(nproc) cores; parsing their lines alone: $floor_ms ms;" \
     "the report / the floor: $(ratio "$report_ms" "$floor_ms")"
one=
for cores in 1 2 4 8 "$(nproc)"; do
  ms=$(median_ms taskset -c "0-$((cores - 1))" "$program" --class "$dir/report" "$dir/recordings")
  one=${one:-$ms}
  echo "  on $cores cores: $ms ms, $(ratio "$one" "$ms") x one core"
done
# The median of RUNS rounds of all the copies at once: each copy's time, and the round's.
copies=$(nproc)
for _ in $(seq "$runs"); do
  for core in $(seq 0 $((copies - 1))); do
    ( start=$(date +%s%N)
      taskset -c "$core" "$program" --class "$dir/report-$core" "$dir/recordings" >/dev/null
      echo $(( ($(date +%s%N) - start) / 1000 )) ) &
  done | sort -n | awk '{ t[NR] = $1; sum += $1 } END { printf "%.1f %.1f\n", sum / NR / 1000, t[NR] / 1000 }'
done >"$dir/copies"
mean_copy=$(sort -n -k1 "$dir/copies" | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }')
slowest_copy=$(sort -n -k2 "$dir/copies" | awk '{ t[NR] = $2 } END { print t[int((NR + 1) / 2)] }')
echo "$copies one-core copies at once: $mean_copy ms each on average, all done in $slowest_copy ms, against $one ms alone:" \
     "the machine's ceiling $(ratio "$((copies)) * $one" "$mean_copy") x (all done: $(ratio "$((copies)) * $one" "$slowest_copy") x)"
echo "load while measuring: $(cut -d' ' -f1-3 /proc/loadavg)"
