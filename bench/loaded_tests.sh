#!/usr/bin/env bash
# The tests on a busy machine: runs the whole test command (scripts/test.sh,
# or the command given) RUNS times in a row while every core is kept busy by
# a CPU burner (one `yes >/dev/null` per core, ended at the end), and reports
# how many runs passed. Each run's output stays in a log, named in the report.
# Usage: bench/loaded_tests.sh [RUNS [COMMAND ARGS...]]
#   e.g. bench/loaded_tests.sh 5 ctest --test-dir build -j15 --output-on-failure
set -uo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}
command=("${@:2}")
((${#command[@]})) || command=(scripts/test.sh)
logs=$(mktemp -d)

burners=()
stop_burners() {
  local pid
  for pid in "${burners[@]}"; do
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  burners=()
}
trap stop_burners EXIT
for _ in $(seq "$(nproc)"); do
  yes >/dev/null &
  burners+=($!)
done

passed=0
for run in $(seq "$runs"); do
  log=$logs/run-$run.log
  started=$SECONDS
  if "${command[@]}" >"$log" 2>&1; then
    ((++passed))
    echo "run $run of $runs: passed in $((SECONDS - started)) s ($log)"
  else
    echo "run $run of $runs: FAILED in $((SECONDS - started)) s ($log):"
    grep -E 'FAIL|\*\*\*Failed|^not ok' "$log" | head -n 20 | sed 's/^/  /'
  fi
done
echo "$passed of $runs runs passed, beside $(nproc) CPU burners"
((passed == runs))
