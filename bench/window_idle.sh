#!/usr/bin/env bash
# An idle lesson window against the reference window, alternating: CPU time
# of all threads (from /proc/PID/task/*/schedstat) and wake-ups (context
# switches of all threads) over SECONDS (30) each, and the resident memory.
# The measuring starts 3.5 s after the window appeared: the lesson closes its
# audio device after 3 s of silence. A quiet lesson wakes every 10 s to catch
# up with real time.
# Usage: bench/window_idle.sh [BUILD_DIR] [ROUNDS] [SECONDS]
source "$(dirname "$0")/window_bench_lib.sh" "${1:-}"
rounds=${2:-3}
seconds=${3:-30}

switches() {
  cat /proc/"$lesson"/task/*/status | awk '/ctxt_switches/ { n += $2 } END { print n }'
}
for _ in $(seq "$rounds"); do
  for program in ours reference; do
    start_program "$program"
    sleep 3.5
    cpu=$(cpu_ns "$lesson") woken=$(switches)
    sleep "$seconds"
    echo "$program $(( $(cpu_ns "$lesson") - cpu ))" >>"$dir/cpu"
    echo "$program $(( $(switches) - woken ))" >>"$dir/wakeups"
    echo "$program $(ps -o rss= -p "$lesson")" >>"$dir/rss"
    stop_lesson
  done
done
echo "CPU of an idle window over $seconds s, in % of a core:"
summarise % "$(awk -v s=$seconds 'BEGIN { print 100 / (s * 1e9) }')" <"$dir/cpu"
echo "wake-ups per second (context switches of all threads):"
summarise /s "$(awk -v s=$seconds 'BEGIN { print 1 / s }')" <"$dir/wakeups"
echo "resident memory:"
summarise MB "$(awk 'BEGIN { print 1 / 1024 }')" <"$dir/rss"
