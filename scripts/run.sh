#!/usr/bin/env bash
# Builds the lesson and opens its window. Extra arguments go to equidistant.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh build
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target equidistant
exec build/app/equidistant "$@"
