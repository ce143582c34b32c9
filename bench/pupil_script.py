#!/usr/bin/env python3
"""Writes a headless script of MINUTES of lesson as a pupil plays it: the
pointer glides at 125 Hz (a state every 8 ms) from target to target and
clicks there (a press of 80 to 160 ms), a click every 2 to 8 s; now and then
a help item (lines, circles, both, the outline, the bisectors), vertex A moved
left or right for 1 to 5 s and stopped by item 1, a right click that erases,
and item 9 that starts again. The same SEED gives the same script.
Usage: pupil_script.py MINUTES [SEED]"""
import random
import sys

CENTRE = (300, 285)  # of the circle through A, B and C at the start
ITEM_Y = 10


def ms_text(ms):
    return f"{ms:.3f}".rstrip("0").rstrip(".")


def item_x(item):
    return (item - 1) * 48 + 24


class Pupil:
    def __init__(self, rng):
        self.rng, self.ms, self.x, self.y, self.lines = rng, 1000.0, 320, 200, []

    def state(self, buttons=0):
        self.lines.append(f"{ms_text(self.ms)} {self.x} {round(self.y * 1.09)} {buttons}")

    def glide(self, x, y):
        steps = max(1, round(((x - self.x) ** 2 + (y - self.y) ** 2) ** 0.5 / self.rng.uniform(6, 14)))
        x0, y0 = self.x, self.y
        for step in range(1, steps + 1):
            self.ms += 8
            self.x, self.y = round(x0 + (x - x0) * step / steps), round(y0 + (y - y0) * step / steps)
            self.state()

    def click(self, x, y, buttons=1):
        self.glide(x, y)
        self.ms += self.rng.uniform(40, 300)
        self.state(buttons)
        self.ms += self.rng.uniform(80, 160)
        self.state()

    def item(self, number):
        self.click(item_x(number) + self.rng.randrange(-15, 16), ITEM_Y)

    def wait(self, low, high):
        self.ms += self.rng.uniform(low, high) * 1000


def script(minutes, rng):
    pupil = Pupil(rng)
    spread = 200.0
    while pupil.ms < minutes * 60_000:
        roll = rng.random()
        if roll < 0.06:
            pupil.item(rng.choice([2, 3, 4, 5, 6]))
        elif roll < 0.09:
            pupil.item(rng.choice([7, 8]))
            pupil.wait(1, 5)
            pupil.item(1)
        elif roll < 0.10:
            pupil.item(9)
            pupil.wait(1, 2)
        elif roll < 0.15:
            pupil.click(pupil.x, pupil.y, 2)
        else:
            x = int(min(639, max(0, rng.gauss(CENTRE[0], spread))))
            y = int(min(399, max(30, rng.gauss(CENTRE[1], spread * 0.7))))
            pupil.click(x, y)
            spread = max(5.0, spread * 0.97)
        pupil.wait(2, 8)
    pupil.ms += 2000
    return "\n".join(pupil.lines) + f"\n{ms_text(pupil.ms)} close\n"


def main():
    minutes = float(sys.argv[1])
    seed = int(sys.argv[2]) if len(sys.argv) > 2 else 1
    sys.stdout.write(script(minutes, random.Random(seed)))


main()
