#!/usr/bin/env python3
"""Writes a headless script that clicks every point of a grid over the canvas,
with vertex A where POSITION puts it: "start" (its place at the start),
"left" or "right" (item 7 or 8 in force until A has stopped at that edge
of the picture, then item 1 for probe points again). The grid is every 4 pixels
over the whole canvas, and every pixel where the lesson beeps or nearly does
(the squared distances to A, B and C within three times the beep's 3000 of
each other), so that the trace holds the beep test on both sides of its edge.
The first line, a comment, names where A is. Usage: beep_grid_script.py POSITION"""
import sys

A_X = {"start": 400, "left": 10, "right": 630}
A_Y, B, C = 100, (100, 350), (500, 350)
ITEM_Y = 10  # within the menu bar


def item_x(item):
    return (item - 1) * 48 + 24


def nearly_beeps(ax, x, raw_y):
    y = raw_y / 1.09  # the pointer's y comes in units of 1/1.09
    r1 = (x - ax) ** 2 + (y - A_Y) ** 2
    r2 = (x - B[0]) ** 2 + (y - B[1]) ** 2
    r3 = (x - C[0]) ** 2 + (y - C[1]) ** 2
    return max(r1 - r2, r2 - r3, r3 - r1) < 3 * 3000


def main():
    position = sys.argv[1]
    ax = A_X[position]
    out = sys.stdout
    out.write(f"# vertex A at {ax} {A_Y}\n")
    ms = 1000
    if position != "start":
        # A moves 10 units a step, about four steps a second: from its start
        # at 400, 14 s take it to either edge.
        for item, wait in ((7 if position == "left" else 8, 14_000), (1, 1000)):
            out.write(f"{ms} {item_x(item)} {ITEM_Y} 1\n{ms + 100} {item_x(item)} {ITEM_Y} 0\n")
            ms += wait
    # Raw y from 26: up to 25 a click chooses a menu item.
    points = [(x, y) for y in range(26, 436) for x in range(640)
              if (x % 4 == 2 and y % 4 == 2) or nearly_beeps(ax, x, y)]
    for x, y in points:
        out.write(f"{ms} {x} {y} 1\n{ms + 10} {x} {y} 0\n")
        ms += 40
    out.write(f"{ms + 500} close\n")


main()
