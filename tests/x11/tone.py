#!/usr/bin/env python3
"""Looks at the beep in what SDL's disk audio driver wrote (signed 16-bit
samples, 22050 a second). Exit code 3 while the file does not hold a whole
tone yet (0.1 s of quiet after its last loud sample); 0 once it does. Given
the lesson clock of the press that held the tone and of its release (from
the lesson's recording), it also checks that the file holds one steady tone
that lasts as long as that press, and exits with 1 if not.

usage: tone.py RAW [PRESS_MS RELEASE_MS]
"""
import array
import sys

RATE = 22050
LOUD = 1000  # of the tone's 9000: only its zero crossings are quieter
TONE_S = 0.1  # a beep sounds this long, and the tone this long after the last beep
# Inside a steady tone only single samples at the sine's zero crossings are
# quiet, and a few where the tone fades in; a tone that stops and starts again
# fades out and in, which leaves far more quiet samples in a row.
STEADY_QUIET_RUN = 10
# The disk driver writes 256 samples every 11 ms: 6 % more than real time.
DRIVER_SPEED = 256 / 0.011 / RATE


def main():
    if len(sys.argv) not in (2, 4):
        sys.exit(__doc__.strip())
    data = open(sys.argv[1], "rb").read()
    samples = array.array("h", data[: len(data) // 2 * 2])
    loud = [i for i, sample in enumerate(samples) if abs(sample) > LOUD]
    if not loud or len(samples) - loud[-1] < TONE_S * RATE:
        sys.exit(3)
    if len(sys.argv) == 2:
        return
    press_s = (float(sys.argv[3]) - float(sys.argv[2])) / 1000
    length_s = (loud[-1] - loud[0] + 1) / RATE
    quiet_run = max((b - a - 1 for a, b in zip(loud, loud[1:])), default=0)
    # The tone lasts from the press to a tone's length after the release:
    # allowed a tone's length more or less, and the driver's speed.
    shortest, longest = press_s, (press_s + TONE_S) * DRIVER_SPEED + TONE_S
    if quiet_run > STEADY_QUIET_RUN or not shortest <= length_s <= longest:
        sys.exit(f"FAIL: in {sys.argv[1]} a tone of {length_s:.3f} s with {quiet_run} quiet samples in a row, "
                 f"for a press of {press_s:.3f} s: expected one steady tone of {shortest:.3f} to {longest:.3f} s")


if __name__ == "__main__":
    main()
