#!/usr/bin/env bash
# The page's arithmetic against the native program's: the headless player
# built as the page is (Emscripten, the page's flags, run by Node) plays the
# same scripts as the native one, and writes the same trace, byte for byte,
# and the same screen, pixel for pixel. The scripts click every point of a
# grid over the canvas with vertex A at each of its three places, densely
# where the lesson beeps (beep_grid_script.py), and play random lessons
# (bench/random_script.py, fixed seeds). The outputs of a script that differs
# stay in SCRATCH_DIR; those of one that matches are removed (they are large).
# Usage: wasm_matches_native.sh BUILD_NATIVE_DIR BUILD_WEB_DIR SCRATCH_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
native_build=$(cd "${1:?usage: wasm_matches_native.sh BUILD_NATIVE_DIR BUILD_WEB_DIR SCRATCH_DIR}" && pwd)
web_build=${2:?}
dir=${3:?}

"$root/scripts/install-deps.sh" package  # Emscripten and node
"$root/web/build.sh" "$web_build" "$native_build/tools/icons"
native=$native_build/app/equidistant
wasm=$web_build/app/equidistant_node.js

rm -rf "$dir"
mkdir -p "$dir"
names=()
for position in start left right; do
  python3 "$here/beep_grid_script.py" "$position" >"$dir/grid-$position.txt"
  names+=("grid-$position")
done
for seed in 1 2 3; do
  python3 "$root/bench/random_script.py" 2 "$seed" >"$dir/random-$seed.txt"
  names+=("random-$seed")
done

# Node 20's fetch breaks the Node code of Debian's Emscripten 3.1.6.
play() {
  "$native" --headless --input "$dir/$1.txt" --trace "$dir/$1.native.trace" --screenshot "$dir/$1.native.png"
  node --no-experimental-fetch "$wasm" --headless --input "$dir/$1.txt" --trace "$dir/$1.wasm.trace" \
    --screenshot "$dir/$1.wasm.ppm"
}
players=()
for name in "${names[@]}"; do
  play "$name" &
  players+=($!)
done
for player in "${players[@]}"; do wait "$player"; done

failed=0
for name in "${names[@]}"; do
  out=$dir/$name
  # A grid is dense where the lesson beeps only with A where the script says.
  if [[ $name == grid-* ]]; then
    read -r _ _ _ _ a_x a_y <"$out.txt"
    a_label=$(grep '"Ａ" 7$' "$out.native.trace" | tail -1 | cut -d' ' -f3,4)
    if [[ $a_label != "$((a_x - 15)) $((a_y - 50))" ]]; then
      echo "FAIL: $name: vertex A was not at $a_x $a_y (its label last at $a_label)" >&2
      failed=1
      continue
    fi
  fi
  if ! cmp -s "$out.native.trace" "$out.wasm.trace"; then
    line=$(cmp "$out.native.trace" "$out.wasm.trace" 2>&1 | grep -o 'line [0-9]*' | cut -d' ' -f2) || true
    echo "FAIL: $name: the traces differ from line $line:" \
      "native '$(sed -n "${line}p" "$out.native.trace")', wasm '$(sed -n "${line}p" "$out.wasm.trace")'" >&2
    failed=1
    continue
  fi
  differing=$(compare -metric AE "$out.native.png" "$out.wasm.ppm" null: 2>&1 || true)
  if [[ $differing != 0 ]]; then
    echo "FAIL: $name: the screens differ in $differing pixels" >&2
    failed=1
    continue
  fi
  rm "$out".native.* "$out".wasm.*
done
exit "$failed"
