#!/usr/bin/env bash
# How large a recording gets: an hour of a pointer that never rests, at the
# rates a mouse reports its moves (60 Hz, 125 Hz for a common USB mouse,
# 1000 Hz for a fast one), written as the recorder writes it (each line at
# the lesson clock of the event check that applied it, on the 125 µs grid),
# plain and gzipped. A real lesson's pointer rests most of the time, so its
# recording is far smaller; the README quotes these as the worst case.
# Usage: bench/recording_size.sh [MINUTES]
set -euo pipefail
minutes=${1:-60}
python3 - "$minutes" <<'EOF2'
import gzip, math, random, sys

minutes = int(sys.argv[1])

def fmt(us):
    whole, rest = divmod(us, 1000)
    return str(whole) if rest == 0 else f"{whole}.{rest:03d}".rstrip("0")

print(f"{'rate':>8} {'lines':>10} {'MB':>8} {'MB gzip':>8}  (a pointer moving without rest for {minutes} min)")
for rate in (60, 125, 1000):
    rng = random.Random(rate)
    out = []
    x, y, buttons = 320.0, 200.0, 0
    for i in range(minutes * 60 * rate):
        at = i * 1_000_000 // rate
        at = -(-at // 125) * 125  # the next event check
        x = min(639, max(0, x + rng.uniform(-4, 4)))
        y = min(399, max(0, y + rng.uniform(-4, 4)))
        if rng.random() < 0.002:
            buttons ^= 1
        out.append(f"{fmt(at)} {int(x)} {round(int(y) * 1.09)} {buttons}\n")
    data = "".join(out).encode()
    packed = gzip.compress(data, 6)
    print(f"{rate:>6}Hz {len(out):>10} {len(data) / 1e6:>8.1f} {len(packed) / 1e6:>8.1f}")
EOF2
