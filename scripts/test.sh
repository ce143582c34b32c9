#!/usr/bin/env bash
# Builds everything and runs every test: once in a plain build, once with
# AddressSanitizer and UndefinedBehaviorSanitizer; then each libFuzzer target
# for a few seconds (scripts/fuzz.sh fuzzes for longer). Every build treats a
# warning as an error, and clang compiles everything once as well.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
jobs=$(nproc)

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DEQUIDISTANT_WERROR=ON >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DEQUIDISTANT_SANITIZE=ON -DEQUIDISTANT_WERROR=ON >/dev/null
cmake --build build-sanitize -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure -j"$jobs"

cmake -S . -B build-clang -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ -DEQUIDISTANT_WERROR=ON >/dev/null
cmake --build build-clang -j"$jobs"

source scripts/fuzzers.sh
build_fuzzers "${fuzz_targets[@]}"
ctest --test-dir build-fuzz --output-on-failure -j"$jobs"
