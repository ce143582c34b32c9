#!/usr/bin/env python3
"""Writes a random headless script of MINUTES of lesson to stdout: menu
clicks (never item 10), clicks and drags on the canvas, right clicks, moves.
The same SEED gives the same script. Usage: random_script.py MINUTES [SEED]"""
import random
import sys


def main():
    minutes = float(sys.argv[1])
    rng = random.Random(int(sys.argv[2]) if len(sys.argv) > 2 else 1)
    end = int(minutes * 60_000)
    ms = 0
    out = sys.stdout
    while ms < end:
        kind = rng.random()
        if kind < 0.15:  # a menu item from 1 to 9
            x, y = rng.randrange(9) * 48 + rng.randrange(4, 44), rng.randrange(2, 24)
            out.write(f"{ms} {x} {y} 1\n{ms + rng.randrange(40, 200)} {x} {y} 0\n")
            ms += rng.randrange(300, 3000)
        elif kind < 0.55:  # a click on the canvas
            x, y = rng.randrange(640), rng.randrange(30, 436)
            out.write(f"{ms} {x} {y} 1\n{ms + rng.randrange(40, 200)} {x} {y} 0\n")
            ms += rng.randrange(250, 800)
        elif kind < 0.75:  # a drag
            x, y = rng.randrange(640), rng.randrange(30, 436)
            for _ in range(rng.randrange(5, 60)):
                x = min(639, max(0, x + rng.randrange(-12, 13)))
                y = min(435, max(30, y + rng.randrange(-12, 13)))  # below the menu band
                out.write(f"{ms} {x} {y} 1\n")
                ms += rng.randrange(8, 30)
            out.write(f"{ms} {x} {y} 0\n")
            ms += rng.randrange(100, 500)
        elif kind < 0.85:  # a right click
            x, y = rng.randrange(640), rng.randrange(30, 436)
            out.write(f"{ms} {x} {y} 2\n{ms + rng.randrange(40, 200)} {x} {y} 0\n")
            ms += rng.randrange(250, 800)
        else:  # the pointer moves about
            out.write(f"{ms}.{rng.randrange(1000):03d} {rng.randrange(640)} {rng.randrange(436)} 0\n")
            ms += rng.randrange(20, 400)
    out.write(f"{max(ms, end)} close\n")


main()
