#!/usr/bin/env python3
"""Checks that GNU Unifont still draws the lesson's texts as they were pinned.

usage: check_lesson_glyphs.py UNIFONT_HEX PIN_FILE SOURCE... [--update]

The glyph table is made from whatever unifont_jp.hex the system has, so a
new Unifont could change the lesson's pictures without a word. The pin file
holds a checksum of the glyph of every character in the string literals of
the lesson's SOURCE files; this stops the build when one differs or is not
pinned. --update writes the pin file from the font instead, for after the
new glyphs have been looked at (scripts/make-screenshots.sh).
"""
import argparse
import hashlib
import re
import sys

# String literals, and what may look like one but is not text the lesson
# prints: comments and preprocessor lines (#include "...").
TOKEN = re.compile(r'R"\((?P<raw>.*?)\)"|"(?P<plain>(?:[^"\\\n]|\\.)*)"'
                   r'|//[^\n]*|/\*.*?\*/|^[ \t]*#[^\n]*', re.S | re.M)
PIN_LINE = re.compile(r"U\+([0-9A-F]{4,6}) \S+ ([0-9a-f]{64})$")


def lesson_chars(sources):
    """Every character in the string literals of the sources."""
    chars = set()
    for path in sources:
        with open(path, encoding="utf-8") as source:
            for token in TOKEN.finditer(source.read()):
                chars.update(token["raw"] or token["plain"] or "")
    return chars


def glyph_checksums(font_path, code_points):
    checksums = {}
    with open(font_path, encoding="ascii") as lines:
        for line in lines:
            code, _, digits = line.strip().partition(":")
            if code and int(code, 16) in code_points:
                checksums[int(code, 16)] = hashlib.sha256(digits.upper().encode()).hexdigest()
    return checksums


def read_pin(path):
    pinned = {}
    with open(path, encoding="utf-8") as lines:
        for number, line in enumerate(lines, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            match = PIN_LINE.match(line)
            if not match:
                sys.exit(f"{path}:{number}: expected 'U+XXXX CHAR SHA256'")
            pinned[int(match[1], 16)] = match[2]
    return pinned


def write_pin(path, checksums):
    with open(path, "w", encoding="utf-8") as out:
        out.write("# The glyphs the lesson's texts are drawn with, as unifont_jp.hex had them\n"
                  "# when the lesson's pictures were checked: code point, character, SHA-256\n"
                  "# of the glyph's hex digits. Written by tools/check_lesson_glyphs.py --update.\n")
        for cp in sorted(checksums):
            out.write(f"U+{cp:04X} {chr(cp) if cp > 0x20 else '(space)'} {checksums[cp]}\n")


def describe(cp):
    return f"U+{cp:04X} {chr(cp)!r}"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("unifont_hex")
    parser.add_argument("pin_file")
    parser.add_argument("sources", nargs="+")
    parser.add_argument("--update", action="store_true", help="write the pin file from the font")
    args = parser.parse_args()

    code_points = {ord(c) for c in lesson_chars(args.sources)}
    checksums = glyph_checksums(args.unifont_hex, code_points)
    if args.update:
        write_pin(args.pin_file, checksums)
        print(f"{args.pin_file}: {len(checksums)} glyphs pinned")
        return

    pinned = read_pin(args.pin_file)
    changed = sorted(cp for cp in checksums if cp in pinned and pinned[cp] != checksums[cp])
    unpinned = sorted(cp for cp in code_points if cp not in pinned)
    lacking = sorted(cp for cp in code_points if cp in pinned and cp not in checksums)
    problems = []
    if changed:
        problems.append("draws these differently: " + ", ".join(map(describe, changed)))
    if lacking:
        problems.append("has no glyph for: " + ", ".join(map(describe, lacking)))
    if unpinned:
        problems.append("has glyphs that were never pinned for: " + ", ".join(map(describe, unpinned)))
    if problems:
        sys.exit(
            f"{args.unifont_hex} is not the font the lesson's pictures were checked with.\n"
            + "".join(f"  It {p}\n" for p in problems)
            + "The lesson's texts would look different. Build with the font they were\n"
            "pinned from (Debian 12's unifont 1:15.0.01; cmake -DUNIFONT_HEX=FILE), or look\n"
            "at the new pictures (scripts/make-screenshots.sh) and, if they are right,\n"
            "pin the new glyphs:\n"
            f"  python3 {sys.argv[0]} {args.unifont_hex} {args.pin_file} "
            + " ".join(args.sources) + " --update")


if __name__ == "__main__":
    main()
