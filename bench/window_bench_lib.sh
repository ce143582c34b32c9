# Shared by the window benchmarks: an Xvfb of its own (tests/x11/session.sh),
# the helpers built in BUILD/bench, the programs to compare, and the summary
# of the figures.
# Usage from a benchmark: source window_bench_lib.sh [BUILD_DIR]
# The X screen is 1280 x 1024 unless $bench_screen says otherwise (WxHxDEPTH).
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
start_xvfb "${bench_screen:-}"
# The dummy audio driver keeps the audio thread a sound card would have.
export SDL_AUDIODRIVER=dummy

# Starts "ours" or "reference" in the background, with the arguments given,
# and waits for its window; sets $lesson to its process. stop_lesson ends it.
# Usage: start_program ours|reference [ARGS...]
start_program() {
  local program=$1
  shift
  if [[ $program == ours ]]; then start_lesson ours "$ours" "$@"; else start_lesson reference "$reference" "$@"; fi
}

# The CPU time of all threads of process PID so far, in nanoseconds.
cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{ n += $1 } END { print n }'; }

# Reads lines "NAME VALUE" on stdin; prints per name the median, the range
# and the number of samples, and the ratio of the medians of A to B (ours
# to the reference's unless given).
# Usage: summarise UNIT SCALE [A B]
summarise() {
  python3 -c '
import statistics, sys
unit, scale = sys.argv[1], float(sys.argv[2])
a, b = sys.argv[3:5] if len(sys.argv) > 4 else ("ours", "reference")
samples = {}
for line in sys.stdin:
    name, value = line.split()
    samples.setdefault(name, []).append(float(value) * scale)
for name, values in samples.items():
    print(f"  {name:10} median {statistics.median(values):8.2f} {unit}   range {min(values):.2f} to {max(values):.2f}   n={len(values)}")
if a in samples and b in samples:
    top, bottom = statistics.median(samples[a]), statistics.median(samples[b])
    print(f"  ratio {a} / {b}: {top / bottom:.2f}" if bottom else f"  ratio {a} / {b}: none, {b} is 0")
' "$@"
}
