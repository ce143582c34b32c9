# Shared by the window benchmarks: an Xvfb of its own (tests/x11/session.sh),
# the helpers built in BUILD/bench, the programs to compare, and the summary
# of the figures.
# Usage from a benchmark: source window_bench_lib.sh [BUILD_DIR]
set -euo pipefail

build=$(realpath "${1:-$(dirname "${BASH_SOURCE[0]}")/../build}")
ours=${EQUIDISTANT:-$build/app/equidistant}  # EQUIDISTANT: another build of the lesson to measure
reference=$build/bench/reference_window
probe=$build/bench/window_probe
for program in "$ours" "$reference" "$probe"; do
  [[ -x $program ]] || { echo "missing $program: build first (cmake --build build)" >&2; exit 2; }
done
dir=$(mktemp -d)
# The window records every session into the user's data folder: here, a passing one.
export XDG_DATA_HOME=$dir/data
source "$(dirname "${BASH_SOURCE[0]}")/../tests/x11/session.sh"
trap 'x11_cleanup; rm -rf "$dir"' EXIT
start_xvfb
# The dummy audio driver keeps the audio thread a sound card would have.
export SDL_AUDIODRIVER=dummy

# Starts "ours" or "reference" in the background and waits for its window;
# sets $lesson to its process. stop_lesson ends it.
start_program() {
  if [[ $1 == ours ]]; then start_lesson ours "$ours"; else start_lesson reference "$reference"; fi
}

# Reads lines "NAME VALUE" on stdin; prints per name the median, the range
# and the number of samples, and the ratio of the medians of ours to the
# reference's.
summarise() {
  python3 -c '
import statistics, sys
unit, scale = sys.argv[1], float(sys.argv[2])
samples = {}
for line in sys.stdin:
    name, value = line.split()
    samples.setdefault(name, []).append(float(value) * scale)
for name, values in samples.items():
    print(f"  {name:10} median {statistics.median(values):8.2f} {unit}   range {min(values):.2f} to {max(values):.2f}   n={len(values)}")
if "ours" in samples and "reference" in samples:
    ours, reference = statistics.median(samples["ours"]), statistics.median(samples["reference"])
    print(f"  ratio ours / reference: {ours / reference:.2f}" if reference else "  ratio: the reference is 0")
' "$@"
}
