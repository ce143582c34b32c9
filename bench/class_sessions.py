#!/usr/bin/env python3
"""Writes COUNT plausible pupil sessions as headless scripts into DIR
(pupil-N.txt): each pupil probes a few dozen points, at first anywhere on
the canvas, then closer to where the three distances look alike; some turn
on lines or circles (items 2 to 4) or the bisectors (item 6), some find the
centre and some never come near. The same SEED gives the same class.
Usage: class_sessions.py COUNT DIR [SEED]"""
import math
import random
import sys

CENTRE = (300, 285)  # of the circle through A (400, 100), B (100, 350), C (500, 350)


def click(out, ms, x, y, buttons=1):
    y_units = round(y * 1.09)
    out.append(f"{ms} {x} {y_units} {buttons}")
    out.append(f"{ms + 120} {x} {y_units} 0")


def item(out, ms, number):
    click(out, ms, 48 * (number - 1) + 24, 10 / 1.09)


def session(rng):
    out, ms = [], 1000
    skill = rng.random()  # how well the pupil homes in
    if rng.random() < 0.5:
        item(out, ms, rng.choice([2, 3, 4]))
        ms += 1500
    spread = 220.0
    for _ in range(rng.randrange(15, 70)):
        x = int(min(639, max(0, rng.gauss(CENTRE[0] + rng.uniform(-60, 60) * (1 - skill), spread))))
        y = int(min(399, max(30, rng.gauss(CENTRE[1] + rng.uniform(-60, 60) * (1 - skill), spread * 0.7))))
        click(out, ms, x, y)
        ms += rng.randrange(1500, 9000)
        spread = max(2.0 + 40 * (1 - skill), spread * (0.80 + 0.15 * (1 - skill)))
        if rng.random() < 0.08:
            click(out, ms, x, y, 2)  # erase it again
            ms += 1200
    if rng.random() < 0.4:
        item(out, ms, 6)  # the bisectors show where the centre is
        ms += 2000
        click(out, ms, CENTRE[0] + rng.randrange(-2, 3), CENTRE[1] + rng.randrange(-2, 3))
        ms += 3000
    out.append(f"{ms + 2000} close")
    return "\n".join(out) + "\n"


def main():
    count, folder = int(sys.argv[1]), sys.argv[2]
    rng = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 1)
    for n in range(1, count + 1):
        with open(f"{folder}/pupil-{n}.txt", "w") as f:
            f.write(session(rng))


main()
