# Sourced by scripts/test.sh and scripts/fuzz.sh, from the source root: the
# libFuzzer targets, and build_fuzzers TARGET..., which configures build-fuzz
# with clang and builds them.
fuzz_targets=(script_fuzzer headless_run_fuzzer)

build_fuzzers() {
  cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DEQUIDISTANT_FUZZ=ON >/dev/null
  cmake --build build-fuzz -j"$(nproc)" --target "$@"
}
