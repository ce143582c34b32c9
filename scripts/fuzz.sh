#!/usr/bin/env bash
# Fuzzes the script reader, whole headless runs and the round trip of a
# recording (live, headless and replayed) with libFuzzer, for SECONDS each
# (default 60). What the fuzzers find that is new is kept in
# build-fuzz/grown/TARGET for the next time; a crash stops with its input in
# build-fuzz/crashes/.
# Usage: scripts/fuzz.sh [SECONDS] [script_fuzzer|headless_run_fuzzer|round_trip_fuzzer ...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
source scripts/fuzzers.sh
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${fuzz_targets[@]}")
scripts/install-deps.sh test

build_fuzzers "${targets[@]}"
for target in "${targets[@]}"; do
  CRASH_DIR=build-fuzz/crashes tests/fuzz/run.sh "build-fuzz/tests/fuzz/$target" "$seconds" "$(fuzz_seeds "$target")" \
    "build-fuzz/grown/$target"
done
