#!/usr/bin/env bash
# COUNT recordings of MINUTES of lesson each, for the class report's
# benchmarks: random sessions (random_script.py, seeds 1 to COUNT), or with
# KIND pupil, sessions as a pupil plays them (pupil_script.py), recorded
# through the headless player as a window would record them, on every core,
# into DIR as pupil-SEED.txt (pupil 生徒SEED). Prints their size.
# Usage: bench/class_recordings.sh COUNT MINUTES path/to/equidistant DIR [random|pupil]
set -euo pipefail
count=${1:?usage: class_recordings.sh COUNT MINUTES path/to/equidistant DIR}
minutes=${2:?}
program=$(realpath "${3:?}")
dir=${4:?}
kind=${5:-random}
[[ $kind == random || $kind == pupil ]] || { echo "KIND is random or pupil, not $kind" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
scripts=$(mktemp -d)
trap 'rm -rf "$scripts"' EXIT
mkdir -p "$dir"

record() {  # seed
  python3 "$here/${kind}_script.py" "$minutes" "$1" > "$scripts/$1.txt"
  "$program" --headless --input "$scripts/$1.txt" --pupil "生徒$1" --record "$dir/pupil-$1.txt"
}
export -f record
export here scripts dir minutes program kind
seq "$count" | xargs -P "$(nproc)" -I{} bash -c 'record {}'
echo "$count recordings of $minutes min: $(du -sh "$dir" | cut -f1), $(cat "$dir"/*.txt | wc -l) lines"
