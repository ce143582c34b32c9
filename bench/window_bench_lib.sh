# Shared by the window benchmarks: an Xvfb of its own (black root, so a
# window's first drawing shows), the helpers built in BUILD/bench, the
# programs to compare, and the summary of the figures.
# Usage from a benchmark: source window_bench_lib.sh [BUILD_DIR]
set -euo pipefail

build=$(realpath "${1:-$(dirname "${BASH_SOURCE[0]}")/../build}")
ours=${EQUIDISTANT:-$build/app/equidistant}  # EQUIDISTANT: another build of the lesson to measure
reference=$build/bench/reference_window
probe=$build/bench/window_probe
for program in "$ours" "$reference" "$probe"; do
  [[ -x $program ]] || { echo "missing $program: build first (cmake --build build)" >&2; exit 2; }
done
work=$(mktemp -d)

xvfb=
running=
stop_program() {
  if [[ -n $running ]] && kill -0 "$running" 2>/dev/null; then kill "$running"; wait "$running" || true; fi
  running=
}
cleanup() {
  stop_program
  # Xvfb can take more than a second to go after SIGTERM.
  if [[ -n $xvfb ]]; then kill "$xvfb" 2>/dev/null || true; wait "$xvfb" || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -br -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.05; done
[[ -s $work/display ]] || { echo "Xvfb did not start" >&2; exit 2; }
export DISPLAY=:$(cat "$work/display")
# The dummy audio driver keeps the audio thread a sound card would have.
export SDL_AUDIODRIVER=dummy

# Starts "ours" or "reference" in the background and waits for its window.
start_program() {
  if [[ $1 == ours ]]; then "$ours" >/dev/null 2>&1 & else "$reference" >/dev/null 2>&1 & fi
  running=$!
  xdotool search --sync --pid "$running" >/dev/null
  sleep 0.5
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
