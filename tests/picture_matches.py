#!/usr/bin/env python3
"""Checks that a window's screenshot shows the lesson's 640 x 400 screen
filling the rectangle X Y W H (window pixels, any size), crisply: at the
centre of every screen pixel whose neighbours all share its colour, the
window shows exactly that colour, and outside the rectangle only BORDER
(a hex colour, black unless given).

Usage: picture_matches.py SHOT.png SCREEN.png X Y W H [BORDER]"""
import subprocess
import sys


def read(path):
    data = subprocess.run(["convert", path, "ppm:-"], check=True, capture_output=True).stdout
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    width, height = int(fields[1]), int(fields[2])
    pixels = data[pos + 1:]
    return width, height, lambda x, y: pixels[(y * width + x) * 3:(y * width + x) * 3 + 3]


def main():
    shot_path, screen_path, *numbers = sys.argv[1:]
    x0, y0, w, h = map(int, numbers[:4])
    border = bytes.fromhex(numbers[4]) if len(numbers) > 4 else b"\0\0\0"
    sw, sh, shot = read(shot_path)
    width, height, screen = read(screen_path)
    wrong = []
    for y in range(1, height - 1):
        for x in range(1, width - 1):
            colour = screen(x, y)
            if any(screen(x + dx, y + dy) != colour for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
                continue
            wx, wy = x0 + (2 * x + 1) * w // (2 * width), y0 + (2 * y + 1) * h // (2 * height)
            if shot(wx, wy) != colour:
                wrong.append((x, y))
    for wx, wy in [(0, 0), (sw - 1, sh - 1), (x0 - 1, y0 + h // 2), (x0 + w, y0 + h // 2),
                   (x0 + w // 2, y0 - 1), (x0 + w // 2, y0 + h)]:
        if 0 <= wx < sw and 0 <= wy < sh and not (x0 <= wx < x0 + w and y0 <= wy < y0 + h):
            if shot(wx, wy) != border:
                wrong.append(("border", wx, wy))
    if wrong:
        sys.exit(f"FAIL: {shot_path} differs from {screen_path} at {len(wrong)} places, first {wrong[:5]}")


main()
