#!/usr/bin/env bash
# The class report on COUNT recordings of MINUTES of lesson each: random
# sessions recorded through the headless player as a window would record
# them (class_recordings.sh), then reported with --class. Prints the report's
# time and peak memory beside the time that replaying the same recordings one
# after another with the headless player takes, and keeps the report in
# OUTDIR when given.
# Usage: bench/class_report.sh [COUNT] [MINUTES] [path/to/equidistant] [OUTDIR]
set -euo pipefail
count=${1:-40}
minutes=${2:-45}
program=$(realpath "${3:-build/app/equidistant}")
here=$(cd "$(dirname "$0")" && pwd)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
out=${4:-$dir/report}
"$here/class_recordings.sh" "$count" "$minutes" "$program" "$dir/recordings"

now() { date +%s.%N; }
start=$(now)
/usr/bin/time -f '%M' -o "$dir/rss" "$program" --class "$out" "$dir/recordings" || true
report=$(echo "$(now) - $start" | bc)
start=$(now)
for f in "$dir"/recordings/*.txt; do "$program" --headless --input "$f"; done
one_by_one=$(echo "$(now) - $start" | bc)
printf 'class report: %.2f s on %d cores, peak memory %.1f MiB\n' "$report" "$(nproc)" "$(echo "$(cat "$dir/rss") / 1024" | bc -l)"
printf 'the same replays one after another: %.2f s (the report takes %.2f of it)\n' "$one_by_one" \
       "$(echo "$report / $one_by_one" | bc -l)"
