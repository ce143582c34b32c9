# Sourced by scripts/test.sh and scripts/fuzz.sh, from the source root: the
# libFuzzer targets and where their seeds are, and build_fuzzers TARGET...,
# which configures build-fuzz with clang and builds them.
fuzz_targets=(script_fuzzer headless_run_fuzzer round_trip_fuzzer)
# The seeds of TARGET: scripts, or simulated users for the round trip.
fuzz_seeds() { if [[ $1 == round_trip_fuzzer ]]; then echo tests/fuzz/sessions; else echo tests/fuzz/corpus; fi; }

build_fuzzers() {
  cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DEQUIDISTANT_FUZZ=ON -DEQUIDISTANT_WERROR=ON >/dev/null
  cmake --build build-fuzz -j"$(nproc)" --target "$@"
}
