#!/usr/bin/env bash
# The live class under load, on 127.0.0.1 only: `equidistant --live` with
# PUPILS simulated pupils (40 by default) for SECONDS (60) at a pupil's pace,
# every stored session then checked byte for byte against the pupil's own
# recording; the teacher's program's CPU and peak memory, beside the floor
# (the acknowledgement round trip on loopback, the replay's own cost).
#   --loss P    P % of the TCP packets dropped, in a network namespace the bench
#               makes for itself (unshare, nftables): nothing outside it is touched
#   --restart   the server killed midway and started again on its port and data
#   --smoke     3 pupils for 5 s and 5 round trips: for a test of the byte-equality
# Exits non-zero when a session differs or a pupil did not end well.
# Usage: bench/live_class.sh [--pupils N] [--seconds S] [--loss P] [--restart] [--smoke]
#                            [path/to/equidistant]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
pupils=40 seconds=60 options=() program=$here/../build/app/equidistant
while (($#)); do
  case $1 in
    --pupils) pupils=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --loss) options+=(--loss "$2"); shift 2 ;;
    --restart) options+=(--restart); shift ;;
    --smoke) pupils=3 seconds=5; options+=(--tries 5); shift ;;
    -*) echo "usage: $0 [--pupils N] [--seconds S] [--loss P] [--restart] [--smoke] [path/to/equidistant]" >&2
        exit 2 ;;
    *) program=$1; shift ;;
  esac
done
program=$(realpath "$program")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$here/live_class.py" "$program" "$work" "$pupils" "$seconds" "${options[@]}"
