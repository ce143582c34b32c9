#!/usr/bin/env bash
# Runs a libFuzzer target for SECONDS over the seeds in CORPUS (left as they
# are: new inputs go to a scratch folder, or to GROWN if given), and says how
# many inputs it tried. A crash fails, and its input is kept in CRASH_DIR
# (default: the current folder).
# Usage: run.sh FUZZER SECONDS CORPUS [GROWN]
set -euo pipefail
fuzzer=$1 seconds=$2 corpus=$3
grown=${4:-}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
[[ -n $grown ]] || grown=$scratch/grown
mkdir -p "$grown" "${CRASH_DIR:-.}"
"$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 -print_final_stats=1 \
  -artifact_prefix="${CRASH_DIR:-.}/" "$grown" "$corpus" >"$scratch/log" 2>&1 || {
  tail -n 60 "$scratch/log" >&2
  exit 1
}
runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$scratch/log")
echo "$(basename "$fuzzer"): $runs inputs in ${seconds} s, no crash; $(ls "$grown" | wc -l) new inputs kept"
