#!/usr/bin/env python3
"""Runs one headless command several times and prints the median and range of
its wall time, how many times faster than real time that is, and its peak
resident memory. Usage: headless_runs.py RUNS LESSON_SECONDS COMMAND..."""
import os
import statistics
import subprocess
import sys
import time


def main():
    runs, lesson_seconds, command = int(sys.argv[1]), float(sys.argv[2]), sys.argv[3:]
    times, peaks = [], []
    for _ in range(runs):
        start = time.perf_counter()
        child = subprocess.Popen(command, stdout=subprocess.DEVNULL)
        _, status, usage = os.wait4(child.pid, 0)
        times.append((time.perf_counter() - start) * 1000)
        peaks.append(usage.ru_maxrss / 1024)  # KiB -> MiB
        if os.waitstatus_to_exitcode(status) != 0:
            sys.exit(f"{command[0]} failed with {os.waitstatus_to_exitcode(status)}")
    median = statistics.median(times)
    print(f"{lesson_seconds:g} s of lesson: median {median:.1f} ms (range {min(times):.1f} to {max(times):.1f}, "
          f"{runs} runs), {lesson_seconds * 1000 / median:.0f} x real time; "
          f"peak RSS {statistics.median(peaks):.1f} MiB (range {min(peaks):.1f} to {max(peaks):.1f})")


main()
